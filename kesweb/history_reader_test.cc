/*
 * Checks what openHistory() hands the site, against a real database file in a temporary directory.
 * The fixture records 120 nightly runs and keeps its own count of calls per week. open() must
 * follow, because it sets the source the tests read through, and a test may call it again to see
 * the file as it stands then. Some tests compare the rows with that model or with literal dates,
 * one with a HistoryReader on the same file. The last test needs no fixture and checks the
 * sentences given for paths without a usable history.
 */
#include "kesweb/history_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "history/record_run.h"
#include "history/run_record_builder.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using namespace std::chrono;

// Texts in this form sort in date order, so they can serve as map keys for the weeks.
std::string iso(sys_days day) {
  const year_month_day ymd(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
  return text;
}

// The same day as month, day and two-digit year: 2026-11-01 becomes 11-01-26.
std::string logDate(sys_days day) {
  const std::string text = iso(day);
  return text.substr(5, 2) + "-" + text.substr(8, 2) + "-" + text.substr(2, 2);
}

// 120 nights from 2026-11-01, over the end of a year in mid-week: night
// d has d % 3 + 1 calls, each with one download. The model counts the
// calls of each week (by its Monday) and of each day.
constexpr int kNights = 120;
// A Sunday, so night 0 falls alone in the week of Monday 2026-10-26, a key that lies before the
// first night. Night 119 is 2027-02-28, also a Sunday.
const sys_days kFirst = sys_days(year(2026) / November / 1);

int callsOn(int night) { return night % 3 + 1; }

class HistoryReaderAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HistoryDatabase history;
    ASSERT_TRUE(history.open(path(), HistoryDatabase::Use::kRecord).isOk());
    // Runs on across the nights, so no two calls share a number.
    int64_t caller = 100;
    for (int night = 0; night < kNights; ++night) {
      const sys_days day = kFirst + days(night);
      RunRecord run;
      run.runKey = "night" + std::to_string(night);
      run.runDate = iso(day);
      run.ranAt = run.runDate + " 23:30:00";
      RunRecordBuilder builder(run);
      for (int call = 0; call < callsOn(night); ++call) {
        // The first call of a night is ANN's and the others are BOB's, which gives each of them
        // 120 calls over the 120 nights.
        builder.beginCall(std::to_string(caller), caller, call == 0 ? "ANN" : "BOB", logDate(day),
                          "21:00");
        ++caller;
        // Four file names take turns, one more than the limit of 3 used when the top lists are
        // compared.
        builder.download("F" + std::to_string(night % 4) + ".ZIP", false);
      }
      builder.finish();
      ASSERT_TRUE(recordRun(history, run).isOk());
      // The difference of two weekdays is 0 to 6 days, so this steps back to the Monday. For
      // Sunday 2026-11-01 it is 6 days, which gives 2026-10-26.
      weekCalls_[iso(day - (weekday(day) - Monday))] += callsOn(night);
    }
  }
  std::string path() const { return dir_.file("keshist.db"); }
  // lastDays matters for days alone; the other kinds come complete, so their callers leave it at
  // 0.
  std::vector<PeriodFigures> rows(Period period, int lastDays = 0) {
    std::vector<PeriodFigures> all;
    EXPECT_TRUE(
        source_->periods(period, lastDays, [&](const PeriodFigures& r) { all.push_back(r); }));
    return all;
  }
  void open() {
    // The assignment destroys the source of an earlier open(), so source_ must be set again at
    // once or it would dangle.
    opened_ = openHistory(path());
    source_ = opened_.source.get();
    ASSERT_NE(source_, nullptr) << opened_.unavailable;
  }

  // Declared first and so destroyed last: the source in opened_ goes before the directory that
  // holds its file.
  testing::TempDir dir_;
  std::map<std::string, int64_t> weekCalls_;
  OpenedHistory opened_;
  HistorySource* source_ = nullptr;
};

TEST_F(HistoryReaderAdapterTest, EveryWeekComesOnceWholeThoughTheHistoryIsReadInStretches) {
  open();
  std::map<std::string, int64_t> weeks;
  for (const PeriodFigures& week : rows(Period::kWeek)) {
    // Checked before the row is stored, as the map would otherwise hide a week that came twice by
    // overwriting the first row.
    EXPECT_EQ(weeks.count(week.period), 0u) << week.period;
    // The callers figure counts calls, not different names: the model it must equal adds up
    // callsOn().
    weeks[week.period] = week.callers;
  }
  EXPECT_EQ(weeks, weekCalls_);
  // This week runs from 2026-12-28 to 2027-01-03, across the new year. Nights 57 to 63 give
  // 1+2+3+1+2+3+1 = 13 calls.
  EXPECT_EQ(weeks.at("2026-12-28"), weekCalls_.at("2026-12-28"));
}

TEST_F(HistoryReaderAdapterTest, DaysAreTheLastSixtyMonthsAndYearsEveryOne) {
  open();
  const auto days60 = rows(Period::kDay, 60);
  ASSERT_EQ(days60.size(), 60u);
  // Night 60, which is 2026-12-31: the sixty days also reach back over the new year.
  EXPECT_EQ(days60.front().period, iso(kFirst + days(kNights - 60)));
  EXPECT_EQ(days60.back().period, iso(kFirst + days(kNights - 1)));
  std::vector<std::string> months;
  for (const auto& month : rows(Period::kMonth)) months.push_back(month.period);
  EXPECT_EQ(months, (std::vector<std::string>{"2026-11", "2026-12", "2027-01", "2027-02"}));
  ASSERT_EQ(rows(Period::kYear).size(), 2u);
  EXPECT_EQ(source_->lastRunTime(), "2027-02-28 23:30:00");

  PeriodFigures tonight;
  PeriodFigures week;
  ASSERT_TRUE(source_->latest(Period::kDay, tonight));
  ASSERT_TRUE(source_->latest(Period::kWeek, week));
  // 119 % 3 + 1 = 3 calls; the week below has nights 113 to 119, 15 calls.
  EXPECT_EQ(tonight.callers, callsOn(kNights - 1));
  EXPECT_EQ(week.callers, weekCalls_.at("2027-02-22"));

  std::vector<std::pair<int, int>> periods;
  ASSERT_TRUE(source_->topPeriods([&](const TopPeriod& p) {
    periods.push_back({p.year, p.month});
  }));
  // A year's entry, with month 0, follows its own months.
  EXPECT_EQ(periods, (std::vector<std::pair<int, int>>{
                         {2026, 11}, {2026, 12}, {2026, 0}, {2027, 1}, {2027, 2}, {2027, 0}}));
  std::vector<std::string> callers;
  // In November ANN has 30 calls and BOB also has 30 (ten nights with one, ten with two), so the
  // expected order also fixes how this tie falls.
  ASSERT_TRUE(source_->top(TopList::kCallers, {2026, 11}, 20,
                           [&](const TopRow& row) { callers.push_back(row.name); }));
  EXPECT_EQ(callers, (std::vector<std::string>{"ANN", "BOB"}));
}

// The site asks for every month's lists, then its year's, then all
// time's, from inside the walk over the periods: the lists added up from
// the months must be the history's own.
TEST_F(HistoryReaderAdapterTest, TopListsAddedUpFromTheMonthsAreTheHistorysOwn) {
  open();
  HistoryDatabase database;
  ASSERT_TRUE(database.open(path(), HistoryDatabase::Use::kRead).isOk());
  HistoryReader reader(database);
  // Asks the history for one period's list by its date range, without going through the site's
  // source, to give the expected rows.
  const auto direct = [&](TopList list, TopPeriod period) {
    std::vector<TopRow> rows;
    const std::string year = std::to_string(period.year);
    // Two digits and a terminator, so that month 2 gives 02 and the range is asked for as 2027-02.
    const char month[3] = {static_cast<char>('0' + period.month / 10),
                           static_cast<char>('0' + period.month % 10), 0};
    const DateRange range = period.year == 0    ? DateRange{}
                            : period.month == 0 ? *yearRange(year)
                                                : *monthRange(year + "-" + month);
    EXPECT_TRUE(reader.top(list, range, 3, rows).isOk());
    return rows;
  };
  int periods = 0;
  for (TopList list : {TopList::kFiles, TopList::kCallers, TopList::kDownloaders}) {
    // The inner top() runs while topPeriods() is still walking, so the source must bear one query
    // inside another.
    ASSERT_TRUE(source_->topPeriods([&](const TopPeriod& period) {
      std::vector<TopRow> rows;
      ASSERT_TRUE(source_->top(list, period, 3, [&](const TopRow& row) { rows.push_back(row); }));
      EXPECT_EQ(rows, direct(list, period)) << period.year << "-" << period.month;
      ++periods;
    }));
    std::vector<TopRow> all;
    ASSERT_TRUE(source_->top(list, {}, 3, [&](const TopRow& row) { all.push_back(row); }));
    EXPECT_EQ(all, direct(list, {}));
  }
  // Three lists times six periods (four months and two years). Without this count, a walk that
  // gave no periods would pass unnoticed.
  EXPECT_EQ(periods, 3 * 6);
}

// A run long after the calls it took (a board whose log dates lag, or a
// run in the small hours): the site's last day is the last day of calls.
TEST_F(HistoryReaderAdapterTest, TheLastDayIsTheLastOneWithCallsNotTheRunsDate) {
  {
    HistoryDatabase history;
    ASSERT_TRUE(history.open(path(), HistoryDatabase::Use::kRecord).isOk());
    // No builder is used, so this run brings no calls: it may move the last run time but not the
    // last day.
    RunRecord late;
    late.runKey = "late";
    late.runDate = "2030-06-01";
    late.ranAt = "2030-06-01 04:30:00";
    ASSERT_TRUE(recordRun(history, late).isOk());
  }
  open();
  EXPECT_EQ(source_->lastRunTime(), "2030-06-01 04:30:00");
  const auto days60 = rows(Period::kDay, 60);
  ASSERT_EQ(days60.size(), 60u);
  EXPECT_EQ(days60.back().period, iso(kFirst + days(kNights - 1)));
  PeriodFigures tonight;
  ASSERT_TRUE(source_->latest(Period::kDay, tonight));
  EXPECT_EQ(tonight.callers, callsOn(kNights - 1));
}

// kestrel records a run while the site is being built: the pages made
// after it show the history as the first ones did, not half of each.
TEST_F(HistoryReaderAdapterTest, ARunRecordedDuringTheBuildIsInNoPage) {
  open();
  // Reads source_ anew at each call, so the same lambda shows the old source before the second
  // open() and the new one after it.
  const auto pages = [this] {
    PeriodFigures week;
    std::vector<TopRow> callers;
    EXPECT_TRUE(source_->latest(Period::kWeek, week));
    EXPECT_TRUE(source_->top(TopList::kCallers, {}, 20,
                             [&](const TopRow& row) { callers.push_back(row); }));
    return std::make_tuple(rows(Period::kDay, 60), rows(Period::kMonth), week, callers);
  };
  const auto before = pages();
  {
    HistoryDatabase history;
    ASSERT_TRUE(history.open(path(), HistoryDatabase::Use::kRecord).isOk());
    RunRecord run;
    run.runKey = "meanwhile";
    // Night 120 is Monday 2027-03-01, a new day, week and month at once, and CAROL is a new name.
    // Each part of what pages() returns would change if the run showed through.
    run.runDate = iso(kFirst + days(kNights));
    run.ranAt = run.runDate + " 23:30:00";
    RunRecordBuilder builder(run);
    builder.beginCall("999", 999, "CAROL", logDate(kFirst + days(kNights)), "21:00");
    builder.finish();
    ASSERT_TRUE(recordRun(history, run).isOk());
  }
  EXPECT_EQ(pages(), before);
  EXPECT_EQ(source_->lastRunTime(), "2027-02-28 23:30:00");
  open();
  EXPECT_NE(pages(), before) << "the next build shows the run";
}

// The four cases are a file never made, a file of 4096 letters that is no database, a directory in
// place of a file, and an empty path. Each must give a null source and its own sentence.
TEST(HistoryReaderAdapter, AHistoryThatCannotBeReadIsNamedWithoutItsPath) {
  testing::TempDir dir;
  testing::writeFile(dir.file("junk.db"), std::string(4096, 'x'));
  const std::pair<std::string, const char*> cases[] = {
      {dir.file("none.db"), "it has not been recorded yet"},
      {dir.file("junk.db"), "its file is not a history"},
      {dir.path(), "its file cannot be read"},
      {"", "This board keeps no history."},
  };
  for (const auto& [path, says] : cases) {
    const OpenedHistory history = openHistory(path);
    EXPECT_EQ(history.source, nullptr) << path;
    EXPECT_NE(history.unavailable.find(says), std::string::npos) << history.unavailable;
    EXPECT_EQ(history.unavailable.find(dir.path()), std::string::npos) << history.unavailable;
  }
}

}  // namespace
}  // namespace kestrel
