/*
 * Compares the totals tables with counts made independently from the same records. generatedRuns
 * gives a fixed set of runs, modelOf counts them with plain loops, and tablesOf reads the tables
 * through SQLite directly; expectModel sets the two side by side. The tests reach the tables by
 * different ways: recording runs, writing RunTotals in parts, recording runs again, and moving an
 * older history forward. Each way must end in the same totals.
 */
#include "history/run_totals.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "history/history_database.h"
#include "history/pending_run.h"
#include "history/record_run.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::TempDir;

// (table's kind or list, day or period, name) -> count; the day totals
// have no name.
using Totals = std::map<std::tuple<int64_t, std::string, std::string>, int64_t>;

struct Model {
  Totals days;
  Totals names;  // by month, year and all time
};

// Forty nights of runs over two months' ends, names and files repeating
// across runs, some events before the run's first call (no user).
std::vector<RunRecord> generatedRuns() {
  const char* users[] = {"ANN", "BOB", "CY \x8e", "DEE", "EVE"};
  const char* files[] = {"A.ZIP", "B.ZIP", "C \x81.ZIP", "D.ARC"};
  std::vector<RunRecord> runs;
  unsigned seed = 11;
  // A fixed seed and unsigned arithmetic, which wraps by definition, give the same runs each time,
  // so a failure can be repeated. The upper bits are used because the low bits of such a generator
  // repeat after few steps.
  const auto next = [&seed](unsigned bound) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % bound;
  };
  for (int night = 0; night < 40; ++night) {
    RunRecord r;
    // Days run from 10 to 28 and come round again: nights 0 and 19 are both 2001-01-10, nights 20
    // and 39 both 2001-02-11. Several runs thus add to the same day.
    const std::string day =
        "2001-" + std::string(night < 20 ? "01-" : "02-") + std::to_string(10 + night % 19);
    r.runKey = "run" + std::to_string(night);
    r.ranAt = day + " 23:00:00";
    r.runDate = day;
    // About one call in four keeps the run's date; the others fall on 2001-03-01, so that many
    // runs add to one day and calls reach a month of their own.
    for (unsigned c = next(5); c > 0; --c)
      r.calls.push_back({"1", 1, users[next(5)], next(4) == 0 ? r.runDate : "2001-03-01", ""});
    const auto call = [&] { return static_cast<int32_t>(next(6)) - 1; };  // -1: none
    // The size is cast to signed so that -1, an event without a call, passes; compared as unsigned
    // it would be a huge number and be refused. An index past the run's calls drops the event:
    // with two calls, -1, 0 and 1 are kept and 2 to 4 are not.
    const auto callOk = [&](int32_t i) { return i < static_cast<int32_t>(r.calls.size()); };
    for (unsigned n = next(8); n > 0; --n)
      if (int32_t i = call(); callOk(i)) r.downloads.push_back({i, day, files[next(4)], false});
    for (unsigned n = next(3); n > 0; --n)
      if (int32_t i = call(); callOk(i)) r.uploads.push_back({i, day, files[next(4)], "new"});
    if (int32_t i = call(); callOk(i)) r.newUsers.push_back({i, day});
    runs.push_back(r);
  }
  return runs;
}

// The totals counted from the records by the test's own loops.
Model modelOf(const std::vector<RunRecord>& runs) {
  Model m;
  for (const RunRecord& r : runs) {
    const auto user = [&r](int32_t call) { return call < 0 ? nullptr : &r.calls[call].userName; };
    for (const RecordedCall& c : r.calls) {
      // The leading numbers are those of the schema: here kind 0 is calls, and in names list 1 is
      // callers. They are written out so that a changed enum value in the code under test shows up
      // as a difference.
      ++m.days[{0, c.date, ""}];
      ++m.names[{1, c.date.substr(0, 7), c.userName}];
    }
    for (const RecordedNewUser& n : r.newUsers) ++m.days[{1, n.date, ""}];
    for (const RecordedUpload& u : r.uploads) {
      ++m.days[{2, u.date, ""}];
      if (user(u.call)) ++m.names[{2, u.date.substr(0, 7), *user(u.call)}];
    }
    for (const RecordedDownload& d : r.downloads) {
      ++m.days[{3, d.date, ""}];
      // The file counts even when the download has no user; the downloader, list 3, counts only
      // with one.
      ++m.names[{0, d.date.substr(0, 7), d.fileName}];
      if (user(d.call)) ++m.names[{3, d.date.substr(0, 7), *user(d.call)}];
    }
  }
  // Each month's counts towards its year's and all time's.
  Totals wider;
  // If ANN has 3 calls in 2001-01 and 2 in 2001-02, both steps add up to 5 for "2001" and 5 for
  // "", the period of all time.
  for (const auto& [key, count] : m.names) {
    const auto& [list, month, name] = key;
    wider[{list, month.substr(0, 4), name}] += count;
    wider[{list, "", name}] += count;
  }
  // merge leaves behind keys that are already present, but none can be: months have seven
  // characters, years four and all time none.
  m.names.merge(wider);
  return m;
}

// The tables as SQLite itself reads them, not through the code under test.
Totals tableOf(const std::string& path, const char* sql) {
  // The query must give four columns: a number, two texts and the count. If it cannot be prepared
  // the map stays empty, which then differs from the model.
  Totals rows;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const auto text = [statement](int column) {
        // Read as a blob so that code page 437 bytes such as \x8e, which are not valid UTF-8 by
        // themselves, arrive unchanged.
        const void* bytes = sqlite3_column_blob(statement, column);
        return std::string(static_cast<const char*>(bytes),
                           static_cast<size_t>(sqlite3_column_bytes(statement, column)));
      };
      rows[{sqlite3_column_int64(statement, 0), text(1), text(2)}] =
          sqlite3_column_int64(statement, 3);
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

Model tablesOf(const std::string& path) {
  // The empty text stands in for the name, so day rows have the same shape as the others and the
  // same keys as in the model.
  return {tableOf(path, "SELECT kind, day, '', count FROM day_totals"),
          tableOf(path, "SELECT list, period, name, count FROM top_totals")};
}

void expectModel(const std::string& path, const Model& model) {
  const Model tables = tablesOf(path);
  EXPECT_EQ(tables.days, model.days);
  EXPECT_EQ(tables.names, model.names);
}

class RunTotalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HistoryDatabase history;
    ASSERT_TRUE(history.open(path_, HistoryDatabase::Use::kRecord).isOk());
    // Recorded a few nights at a time, as runs that waited are.
    for (size_t i = 0; i < runs_.size(); i += 3) {
      // Forty runs in steps of three leave a last group of one, which min keeps within the vector.
      const size_t end = std::min(runs_.size(), i + 3);
      ASSERT_TRUE(recordRuns(history, {runs_.begin() + i, runs_.begin() + end}).isOk());
    }
  }

  // Must stay before path_: members are initialized in the order they are declared, and path_ is
  // made from dir_.
  TempDir dir_;
  const std::string path_ = dir_.file("keshist.db");
  const std::vector<RunRecord> runs_ = generatedRuns();
};

TEST_F(RunTotalsTest, EqualTheCountsOfTheRecordedRows) {
  const Model model = modelOf(runs_);
  // Without names in the model, an empty table would pass the comparison.
  ASSERT_FALSE(model.names.empty());
  expectModel(path_, model);
}

// Counts written whenever a few are held add up to the same totals as
// counts written once (then more rows at a time than a statement adds).
TEST(RunTotals, WrittenInPartsAddUpTheSame) {
  // A bound of 3 forces many writes; kHeldPairs, 98304, is far more than these runs can fill, so
  // all is left to the last write.
  for (const size_t held : {size_t{3}, RunTotals::kHeldPairs}) {
    SCOPED_TRACE(held);
    TempDir dir;
    const std::string path = dir.file("keshist.db");
    HistoryDatabase history;
    ASSERT_TRUE(history.open(path, HistoryDatabase::Use::kRecord).isOk());
    SqliteConnection& db = history.connection();
    const std::vector<RunRecord> runs = generatedRuns();
    RunTotals totals(held);
    int writes = 0;
    const auto writeWhenFull = [&] {
      if (!totals.full()) return;
      totals.write(db);
      ++writes;
    };
    ASSERT_TRUE(db.execute("BEGIN"));
    for (const RunRecord& r : runs) {
      // Gives a view of the name, or nothing for an event without a call. The callers below keep
      // the optional in a local, so that the pointer they pass on stays good during the call.
      const auto user = [&r](int32_t call) -> std::optional<std::string_view> {
        if (call < 0) return std::nullopt;
        return r.calls[static_cast<size_t>(call)].userName;
      };
      for (const RecordedCall& c : r.calls) totals.addCall(c.date, c.userName);
      for (const RecordedNewUser& n : r.newUsers) totals.addNewUser(n.date);
      for (const RecordedUpload& u : r.uploads) {
        const auto name = user(u.call);
        totals.addUpload(u.date, name ? &*name : nullptr);
        writeWhenFull();
      }
      for (const RecordedDownload& d : r.downloads) {
        const auto name = user(d.call);
        totals.addDownload(d.date, d.fileName, name ? &*name : nullptr);
        writeWhenFull();
      }
    }
    // Adds what is still held since the last full(); it is not counted in writes.
    totals.write(db);
    ASSERT_TRUE(db.execute("COMMIT")) << db.errorText();
    // Shows that the small bound really wrote in parts and the large one did not, or both passes
    // would test the same path.
    EXPECT_EQ(writes > 5, held == 3);
    expectModel(path, modelOf(runs));
  }
}

TEST_F(RunTotalsTest, ARunRecordedAgainDoesNotCountTwice) {
  const std::string pending = dir_.file("pending");
  // Both runs were recorded by SetUp. Run 4 comes back twice, from the pending file and in the
  // list, and run 30 once; the model still counts each a single time.
  const std::vector<RunRecord> again = {runs_[4], runs_[30]};
  ASSERT_TRUE(writePendingRun(pending, again[0]));
  HistoryDatabase history;
  ASSERT_TRUE(history.open(path_, HistoryDatabase::Use::kRecord).isOk());
  ASSERT_TRUE(recordPendingRun(history, pending).isOk());
  ASSERT_TRUE(recordRuns(history, again).isOk());
  expectModel(path_, modelOf(runs_));
}

TEST_F(RunTotalsTest, AVersionOneHistoryIsFilledAsItMovesForward) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
  // Takes the history back to version 1: the rows of the runs stay, only the totals and the
  // version go. Opening it must then run the later steps, which fill the totals from those rows.
  ASSERT_EQ(sqlite3_exec(db,
                         "DROP TABLE day_totals; DROP TABLE top_totals;"
                         " PRAGMA user_version = 1;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  HistoryDatabase history;
  // Opened for reading only, the history is still brought forward; openedVersion() keeps the
  // version found.
  ASSERT_TRUE(history.open(path_, HistoryDatabase::Use::kRead).isOk());
  EXPECT_EQ(history.openedVersion(), 1);
  expectModel(path_, modelOf(runs_));
}

}  // namespace
}  // namespace kestrel
