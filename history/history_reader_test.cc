/*
 * Checks the reader's queries against counts made independently from a repeatable list of
 * generated calls. The fixture records those calls ten to a run in a fresh database before its
 * tests, and each test then works out the expected rows from the same list. Two tests record
 * further runs on top, to see what a held snapshot shows and what a conditional recording keeps
 * out. The arithmetic in recordModel (file names, message counts, runs of ten) is repeated in the
 * expectations, so both must change together.
 */
#include "history/history_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "history/record_run.h"
#include "history/run_record_builder.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using namespace std::chrono;

// The model: what happened on which day, counted here by its own means
// (std::chrono's calendar) and compared with what the queries give.
struct ModelCall {
  sys_days day;
  std::string name;
  int downloads;
  int uploads;
  bool newUser;
  int doors;
  // Public messages; an odd number also brings one private message, see recordModel.
  int messages;
};

std::string iso(sys_days day) {
  const year_month_day ymd(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

// The two-digit year drops the century: 1999-12-31 gives "12-31-99" and 2000-01-01 gives
// "01-01-00".
std::string logDate(sys_days day) {
  const year_month_day ymd(day);
  char text[16];
  std::snprintf(text, sizeof text, "%02u-%02u-%02d", static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()), static_cast<int>(ymd.year()) % 100);
  return text;
}

std::string periodOf(Period period, sys_days day) {
  const std::string text = iso(day);
  switch (period) {
    case Period::kDay:
      return text;
    case Period::kWeek:
      // Subtracting weekdays gives 0 to 6 days, never a negative number, so Sunday goes back six.
      // Saturday 2000-01-01 goes back five, to the week "1999-12-27".
      return iso(day - (weekday(day) - Monday));
    case Period::kMonth:
      return text.substr(0, 7);
    case Period::kYear:
      return text.substr(0, 4);
  }
  return {};
}

// Seventy days from 1999-12-20 over a year's, months' and weeks' ends,
// some days without a call; the calls of each run come in log order.
std::vector<ModelCall> modelCalls() {
  // One name holds a byte above 127, so names must come back byte for byte.
  const char* names[] = {"ANN", "BOB", "CY \x8e", "DEE"};
  std::vector<ModelCall> calls;
  const sys_days first = sys_days(year(1999) / December / 20);
  // A fixed seed and wrapping unsigned arithmetic give the same calls on every run. With a 32-bit
  // unsigned, the first draw is 3429651764; shifted right by 16 it is 52332, a multiple of 4, so
  // the first day has no calls.
  unsigned seed = 7;
  for (int d = 0; d < 70; ++d) {
    seed = seed * 1103515245u + 12345u;
    const int callsToday = static_cast<int>((seed >> 16) % 4);
    for (int c = 0; c < callsToday; ++c) {
      seed = seed * 1103515245u + 12345u;
      const unsigned r = seed >> 8;
      // Separate bits of r feed the fields: 0 to 4 downloads, 0 or 1 upload, a new user when the
      // draw divides by 7, 0 to 2 doors and 0 to 3 messages.
      calls.push_back({first + days(d), names[r % 4], static_cast<int>(r % 5),
                       static_cast<int>((r >> 4) % 2), (r >> 6) % 7 == 0,
                       static_cast<int>((r >> 9) % 3), static_cast<int>((r >> 11) % 4)});
    }
  }
  return calls;
}

// Records the model's calls, a run every ten calls, the way kestrel fills
// its record.
void recordModel(HistoryDatabase& history, const std::vector<ModelCall>& calls) {
  for (size_t start = 0; start < calls.size(); start += 10) {
    RunRecord r;
    // Two runs can begin on the same day, so the key comes from the index of the run's first call:
    // "run0", "run10" and so on.
    r.runKey = "run" + std::to_string(start);
    r.runDate = iso(calls[start].day);
    r.ranAt = r.runDate + " 23:00:00";
    RunRecordBuilder builder(r);
    for (size_t i = start; i < std::min(calls.size(), start + 10); ++i) {
      const ModelCall& c = calls[i];
      // The index is also the caller number, so the lowest one recorded is 0, which later tests
      // expect.
      builder.beginCall(std::to_string(i), static_cast<int64_t>(i), c.name, logDate(c.day),
                        "10:00");
      if (c.newUser) builder.newUser();
      for (int u = 0; u < c.uploads; ++u) builder.upload("UP" + std::to_string(i) + ".ZIP", "");
      // File names cycle through F0 to F5: call 4 with four downloads takes F4, F5, F0 and F1. The
      // flag is true only for a fourth download, which the model counts like the others.
      for (int n = 0; n < c.downloads; ++n)
        builder.download("F" + std::to_string((i + static_cast<size_t>(n)) % 6) + ".ZIP", n == 3);
      builder.addCounter(kDoorsCounter, c.doors);
      builder.addCounter(kPublicMessagesCounter, c.messages);
      builder.addCounter(kPrivateMessagesCounter, c.messages % 2);
      // The reader's counterMember puts a name it does not list under pages. If the queries' name
      // filter were lost, each call would add 1 there, while the model expects 0.
      builder.addCounter("connects2400", 1);  // no figure of the listings
    }
    builder.finish();
    // ASSERT_TRUE returns from the function it stands in, so this one must return void. Called
    // from SetUp, a failure here also keeps the test body from running.
    ASSERT_TRUE(recordRun(history, r).isOk());
  }
}

class HistoryReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(history_.open(dir_.file("keshist.db"), HistoryDatabase::Use::kRecord).isOk());
    recordModel(history_, calls_);
  }
  // Declared before history_ and so destroyed after it: the directory object outlives the database
  // opened inside it.
  testing::TempDir dir_;
  HistoryDatabase history_;
  std::vector<ModelCall> calls_ = modelCalls();
};

TEST_F(HistoryReaderTest, PeriodFiguresEqualTheModelsCounts) {
  for (const Period period : {Period::kDay, Period::kWeek, Period::kMonth, Period::kYear}) {
    // Keys of one kind of period have the same width, so the map's string order is date order, the
    // order in which the reader returns its rows.
    std::map<std::string, PeriodFigures> expected;
    for (const ModelCall& c : calls_) {
      PeriodFigures& row = expected[periodOf(period, c.day)];
      row.period = periodOf(period, c.day);
      row.callers += 1;
      row.newUsers += c.newUser ? 1 : 0;
      row.uploads += c.uploads;
      row.downloads += c.downloads;
      // Public and private messages share one figure: 3 messages were recorded as 3 public and 1
      // private, which makes 4.
      row.messages += c.messages + c.messages % 2;
      row.doors += c.doors;
    }
    std::vector<PeriodFigures> want;
    for (auto& [key, row] : expected) want.push_back(row);
    std::vector<PeriodFigures> got;
    ASSERT_TRUE(HistoryReader(history_).periodFigures(period, {}, got).isOk());
    EXPECT_EQ(got, want) << "period " << static_cast<int>(period);
  }
}

TEST_F(HistoryReaderTest, RangesBoundThePeriods) {
  std::vector<PeriodFigures> got;
  ASSERT_TRUE(HistoryReader(history_)
                  .periodFigures(Period::kDay, {"2000-01-01", "2000-01-31"}, got)
                  .isOk());
  // Stops here on an empty result, since front() and back() need a row.
  ASSERT_FALSE(got.empty());
  EXPECT_GE(got.front().period, "2000-01-01");
  EXPECT_LE(got.back().period, "2000-01-31");
  int64_t callers = 0;
  for (const ModelCall& c : calls_)
    if (iso(c.day).substr(0, 7) == "2000-01") ++callers;
  PeriodFigures total;
  ASSERT_TRUE(HistoryReader(history_).totals(*monthRange("2000-01"), total).isOk());
  EXPECT_EQ(total.callers, callers);
  // total still holds January's figures, so the comparison also shows that an empty range
  // overwrites them with zeros.
  ASSERT_TRUE(HistoryReader(history_).totals({"2031-01-01", ""}, total).isOk());
  EXPECT_EQ(total, PeriodFigures());
}

TEST_F(HistoryReaderTest, TopListsRankByCountThenName) {
  const DateRange january = *monthRange("2000-01");
  std::map<std::string, int64_t> files, callers, uploaders, downloaders, filesOfAllTime;
  for (size_t i = 0; i < calls_.size(); ++i) {
    const ModelCall& c = calls_[i];
    // Counted before the month filter below, since this list covers every call.
    for (int n = 0; n < c.downloads; ++n)
      filesOfAllTime["F" + std::to_string((i + static_cast<size_t>(n)) % 6) + ".ZIP"] += 1;
    if (iso(c.day).substr(0, 7) != "2000-01") continue;
    callers[c.name] += 1;
    // Without the guard, operator[] would create a name with count 0, a row that the query never
    // returns.
    if (c.uploads > 0) uploaders[c.name] += c.uploads;
    if (c.downloads > 0) downloaders[c.name] += c.downloads;
    for (int n = 0; n < c.downloads; ++n)
      files["F" + std::to_string((i + static_cast<size_t>(n)) % 6) + ".ZIP"] += 1;
  }
  // The map hands over its rows by name and stable_sort keeps that order among equal counts, which
  // matches the query's ORDER BY. A limit of 0 cuts nothing.
  const auto ranked = [](const std::map<std::string, int64_t>& counts, size_t limit) {
    std::vector<TopRow> rows;
    for (const auto& [name, n] : counts) rows.push_back({name, n});
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TopRow& a, const TopRow& b) { return a.count > b.count; });
    if (limit != 0 && rows.size() > limit) rows.resize(limit);
    return rows;
  };
  // A single month and the whole history are each one period of the totals, so top() answers all
  // these cases through its reusable periodTop_ statement.
  const struct {
    TopList list;
    const std::map<std::string, int64_t>& counts;
    size_t limit;
    DateRange range;
  } cases[] = {{TopList::kFiles, files, 3, january},
               {TopList::kFiles, files, 0, january},
               {TopList::kFiles, filesOfAllTime, 4, {}},
               {TopList::kCallers, callers, 2, january},
               {TopList::kUploaders, uploaders, 0, january},
               {TopList::kDownloaders, downloaders, 10, january}};
  // Each case by a reader of its own, then all by one, which runs its
  // statements again with the next case's list, period and limit.
  HistoryReader shared(history_);
  for (const auto& c : cases) {
    std::vector<TopRow> got;
    ASSERT_TRUE(HistoryReader(history_).top(c.list, c.range, c.limit, got).isOk());
    EXPECT_EQ(got, ranked(c.counts, c.limit)) << static_cast<int>(c.list) << " limit " << c.limit;
    // got still holds the other reader's rows, which readTop must clear. From the first case to
    // the second the limit goes from 3 to 0, so a binding left over from the case before would
    // show.
    ASSERT_TRUE(shared.top(c.list, c.range, c.limit, got).isOk());
    EXPECT_EQ(got, ranked(c.counts, c.limit)) << static_cast<int>(c.list) << " limit " << c.limit;
  }
}

// The expected rows come from SQL grouping, while eachDay merges two ordered cursors, so the two
// paths check each other. The last range lies after all calls: no row, and no callback.
TEST_F(HistoryReaderTest, EachDayGivesTheDaysRowsInOrder) {
  for (const DateRange& range : {DateRange{}, DateRange{"2000-01-01", "2000-01-31"},
                                 DateRange{"1999-12-31", ""}, DateRange{"2031-01-01", ""}}) {
    std::vector<PeriodFigures> want;
    ASSERT_TRUE(HistoryReader(history_).periodFigures(Period::kDay, range, want).isOk());
    std::vector<PeriodFigures> got;
    ASSERT_TRUE(HistoryReader(history_)
                    .eachDay(range, [&](const PeriodFigures& day) { got.push_back(day); })
                    .isOk());
    EXPECT_EQ(got, want) << range.from << " to " << range.to;
  }
}

// kestrel records a run while a reader that holds its snapshot reads on
// (a web site half built): the reader's later queries still show the
// history as its first one found it, and after the snapshot they show
// the run.
TEST_F(HistoryReaderTest, AHeldSnapshotLeavesOutARunRecordedMeanwhile) {
  // A connection of its own, because the run is recorded through history_ while this one keeps its
  // read transaction open.
  HistoryDatabase readOnly;
  ASSERT_TRUE(readOnly.open(dir_.file("keshist.db"), HistoryDatabase::Use::kRead).isOk());
  HistoryReader reader(readOnly);
  // Uses EXPECT, not ASSERT, because the lambda returns a value. It gathers results from several
  // tables, so a change in any one of them makes the tuples differ.
  const auto state = [&reader] {
    std::optional<RunSummary> last;
    PeriodFigures total;
    std::vector<TopRow> callers;
    int64_t days = 0;
    EXPECT_TRUE(reader.lastRun(last).isOk());
    EXPECT_TRUE(reader.totals({}, total).isOk());
    EXPECT_TRUE(reader.top(TopList::kCallers, {}, 0, callers).isOk());
    EXPECT_TRUE(reader.eachDay({}, [&days](const PeriodFigures&) { ++days; }).isOk());
    return std::make_tuple(last ? last->ranAt : "", total, callers, days);
  };
  ASSERT_TRUE(reader.beginSnapshot().isOk());
  // SQLite's plain BEGIN takes no snapshot until the first read, so this call, made before the run
  // is recorded, is what fixes the state.
  const auto before = state();
  RunRecord late;
  late.runKey = "late";
  late.runDate = "2000-06-01";
  late.ranAt = "2000-06-01 23:00:00";
  RunRecordBuilder builder(late);
  // The model has at most 210 calls (70 days of up to 3), so 900 repeats none of its numbers.
  builder.beginCall("900", 900, "NEW NAME", "06-01-00", "10:00");
  builder.finish();
  ASSERT_TRUE(recordRun(history_, late).isOk());
  EXPECT_EQ(state(), before);
  reader.endSnapshot();
  // Each query now takes its own snapshot and sees the late run, whose ranAt is the last one.
  EXPECT_NE(state(), before);
}

TEST_F(HistoryReaderTest, TellsTheLastRunAndTheLowestCaller) {
  std::optional<RunSummary> last;
  ASSERT_TRUE(HistoryReader(history_).lastRun(last).isOk());
  ASSERT_TRUE(last);
  // Rounds the last index down to the start of its run: with 105 calls, 104 / 10 * 10 is 100; with
  // 100 calls it is 90.
  EXPECT_EQ(last->runDate, iso(calls_[(calls_.size() - 1) / 10 * 10].day));
  std::optional<int64_t> lowest;
  ASSERT_TRUE(HistoryReader(history_).lowestCallerNumber(lowest).isOk());
  EXPECT_EQ(lowest, 0);
  std::optional<std::string> first;
  ASSERT_TRUE(HistoryReader(history_).firstDay(first).isOk());
  // A run's date is the day of its first call, so the earliest call date and the earliest run date
  // agree here.
  EXPECT_EQ(first, iso(calls_.front().day));
}

// keshist import decides from what the history holds whether its logs may
// go in. No other writer may come between that reading and the rows, and
// a refusal writes nothing.
TEST_F(HistoryReaderTest, ARecordingThatAsksFirstHoldsOffOtherWriters) {
  const auto run = [](const char* key, const char* date) {
    RunRecord r;
    r.runKey = key;
    r.runDate = date;
    r.ranAt = std::string(date) + " 23:00:00";
    RunRecordBuilder builder(r);
    builder.beginCall("900", 900, "NEW NAME", "06-01-00", "10:00");
    builder.finish();
    return r;
  };
  const auto lastRan = [this] {
    std::optional<RunSummary> last;
    EXPECT_TRUE(HistoryReader(history_).lastRun(last).isOk());
    return last ? last->ranAt : "";
  };
  SqliteConnection other;
  ASSERT_TRUE(other.open(dir_.file("keshist.db"), SqliteConnection::Access::kReadWrite, 0));
  // Starts as true so that the test fails if the condition is never called.
  bool otherCouldWrite = true;
  std::optional<int64_t> lowest;
  ASSERT_TRUE(recordRunsIf(history_, {run("asked", "2000-06-01")}, [&] {
                // BEGIN IMMEDIATE asks for the write lock at once and fails while another
                // connection holds it; a plain BEGIN would succeed and prove nothing.
                otherCouldWrite = other.execute("BEGIN IMMEDIATE");
                // Reads through the recording's own connection. lowestCallerNumber sends no BEGIN,
                // so it can run inside a transaction already open there; figures and eachDay would
                // send one unless their reader holds a snapshot.
                return HistoryReader(history_).lowestCallerNumber(lowest).isOk();
              }).isOk());
  EXPECT_FALSE(otherCouldWrite);
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(lastRan(), "2000-06-01 23:00:00");
  // A refusal is reported as ok, so only the unchanged last run below shows that nothing was
  // written.
  EXPECT_TRUE(recordRunsIf(history_, {run("refused", "2000-07-01")}, [] { return false; }).isOk());
  EXPECT_EQ(lastRan(), "2000-06-01 23:00:00");
}

TEST(HistoryReader, AnEmptyHistoryHasNoRows) {
  testing::TempDir dir;
  HistoryDatabase history;
  ASSERT_TRUE(history.open(dir.file("keshist.db"), HistoryDatabase::Use::kRecord).isOk());
  HistoryReader reader(history);
  std::vector<PeriodFigures> figures;
  std::vector<TopRow> top;
  std::optional<RunSummary> last;
  std::optional<int64_t> lowest;
  EXPECT_TRUE(reader.periodFigures(Period::kMonth, {}, figures).isOk());
  EXPECT_TRUE(reader.top(TopList::kCallers, {}, 0, top).isOk());
  EXPECT_TRUE(reader.lastRun(last).isOk());
  // min() over no rows still yields one row, holding NULL, so the reader must test for NULL to
  // answer none instead of 0. firstDay relies on the same test.
  EXPECT_TRUE(reader.lowestCallerNumber(lowest).isOk());
  std::optional<std::string> first;
  EXPECT_TRUE(reader.firstDay(first).isOk());
  EXPECT_FALSE(first);
  EXPECT_TRUE(figures.empty());
  EXPECT_TRUE(top.empty());
  EXPECT_FALSE(last);
  EXPECT_FALSE(lowest);
}

}  // namespace
}  // namespace kestrel
