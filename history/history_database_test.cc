#include "history/history_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "history/history_reader.h"
#include "history/pending_run.h"
#include "history/record_run.h"
#include "history/run_record_codec.h"
#include "history/run_record_reader.h"
#include "history/schema.h"
#include "history/test_run_record.h"
#include "platform/byte_source.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using Kind = HistoryStatus::Kind;
using testing::readFile;
using testing::smallRunRecord;
using testing::TempDir;
using testing::writeFile;

// Counts rows by a literal query through SQLite directly, not the code
// under test.
int64_t count(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  int64_t value = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW)
    value = sqlite3_column_int64(statement, 0);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return value;
}

// Runs a literal through SQLite directly.
void execute(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

TEST(HistoryDatabase, CreatesTheTablesAtTheCurrentVersion) {
  TempDir dir;
  const std::string path = dir.file("keshist.db");
  HistoryDatabase history;
  ASSERT_TRUE(history.open(path, HistoryDatabase::Use::kRecord).isOk());
  EXPECT_EQ(count(path, "PRAGMA user_version"), currentSchemaVersion());
  EXPECT_EQ(count(path, "SELECT count(*) FROM sqlite_master WHERE name = 'downloads'"), 1);
  // A second open finds it current and changes nothing.
  HistoryDatabase again;
  EXPECT_TRUE(again.open(path, HistoryDatabase::Use::kRead).isOk());
}

TEST(HistoryDatabase, BringsAnEmptyFileForward) {
  TempDir dir;
  const std::string path = dir.file("keshist.db");
  writeFile(path, "");
  HistoryDatabase history;
  ASSERT_TRUE(history.open(path, HistoryDatabase::Use::kRead).isOk());
  EXPECT_EQ(count(path, "PRAGMA user_version"), currentSchemaVersion());
}

// A history of version 2 keeps its rows and totals as it moves forward,
// without the indexes that no query reads.
TEST(HistoryDatabase, BringsAVersionTwoHistoryForwardKeepingItsRows) {
  TempDir dir;
  const std::string path = dir.file("keshist.db");
  {
    HistoryDatabase history;
    ASSERT_TRUE(history.open(path, HistoryDatabase::Use::kRecord).isOk());
    ASSERT_TRUE(recordRun(history, smallRunRecord("old")).isOk());
  }
  execute(path,
          "CREATE INDEX downloads_by_file ON downloads (file_name);"
          " CREATE INDEX calls_by_run ON calls (run_id);"
          " CREATE INDEX new_users_by_day ON new_users (day); PRAGMA user_version = 2;");
  HistoryDatabase history;
  ASSERT_TRUE(history.open(path, HistoryDatabase::Use::kRecord).isOk());
  EXPECT_EQ(history.openedVersion(), 2);
  EXPECT_EQ(count(path, "PRAGMA user_version"), currentSchemaVersion());
  EXPECT_EQ(count(path,
                  "SELECT count(*) FROM sqlite_master WHERE name IN"
                  " ('downloads_by_file', 'calls_by_run', 'new_users_by_day')"),
            0);
  EXPECT_EQ(count(path, "SELECT count(*) FROM downloads"), 2);
  EXPECT_EQ(count(path, "SELECT sum(count) FROM day_totals WHERE kind = 3"), 2);
}

// Each file that is no history of this version is refused with one
// reason, and its bytes stay as they were.
TEST(HistoryDatabase, RefusesWhatIsNoHistoryAndChangesNothing) {
  TempDir dir;
  const std::string newer = dir.file("newer.db");
  execute(newer, "CREATE TABLE t (x); PRAGMA user_version = 99;");
  const std::string foreign = dir.file("foreign.db");
  execute(foreign, "CREATE TABLE accounts (x); INSERT INTO accounts VALUES (1);");
  const std::string text = dir.file("text.db");
  writeFile(text, std::string(8192, 'x'));
  static const struct {
    const char* name;
    Kind kind;
    const char* reason;
  } cases[] = {
      {"newer.db", Kind::kNewerVersion,
       "it was written by a newer version of the suite (schema version 99; this one knows up to "
       "3)"},
      {"foreign.db", Kind::kNotHistory, "it is an SQLite database of something else"},
      {"text.db", Kind::kNotHistory, "it is not an SQLite database"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.file(c.name);
    const std::string before = readFile(path);
    HistoryDatabase history;
    const HistoryStatus status = history.open(path, HistoryDatabase::Use::kRecord);
    EXPECT_EQ(status.kind(), c.kind) << c.name;
    EXPECT_EQ(status.reason(), c.reason) << c.name;
    EXPECT_EQ(historyFailureLine(status), "History file " + path + ": " + c.reason);
    EXPECT_EQ(readFile(path), before) << c.name;
  }
}

TEST(HistoryDatabase, RefusesPathsThatAreNoFile) {
  TempDir dir;
  mkdir(dir.file("dir.db").c_str(), 0755);
  mkfifo(dir.file("fifo.db").c_str(), 0644);
  static const struct {
    const char* name;
    HistoryDatabase::Use use;
    Kind kind;
    const char* reason;
  } cases[] = {
      {"dir.db", HistoryDatabase::Use::kRecord, Kind::kNotUsable, "it is a directory"},
      {"fifo.db", HistoryDatabase::Use::kRecord, Kind::kNotUsable,
       "it is a FIFO, not a regular file"},
      {"missing.db", HistoryDatabase::Use::kRead, Kind::kMissing, "it does not exist"},
  };
  for (const auto& c : cases) {
    HistoryDatabase history;
    const HistoryStatus status = history.open(dir.file(c.name), c.use);
    EXPECT_EQ(status.kind(), c.kind) << c.name;
    EXPECT_EQ(status.reason(), c.reason) << c.name;
  }
  EXPECT_EQ(testing::namesIn(dir), (std::vector<std::string>{"dir.db", "fifo.db"}));
}

TEST(HistoryDatabase, FollowsOnlyTheUsersOwnLinks) {
  TempDir dir;
  const std::string target = dir.file("real.db");
  const std::string own = dir.file("own.db");
  ASSERT_EQ(symlink(target.c_str(), own.c_str()), 0);
  writeFile(target, "");
  HistoryDatabase viaOwn;
  EXPECT_TRUE(viaOwn.open(own, HistoryDatabase::Use::kRecord).isOk());
  EXPECT_EQ(count(target, "PRAGMA user_version"), currentSchemaVersion());

  if (geteuid() != 0) GTEST_SKIP() << "a link of another user needs root to make";
  const std::string planted = dir.file("planted.db");
  ASSERT_EQ(symlink(target.c_str(), planted.c_str()), 0);
  ASSERT_EQ(lchown(planted.c_str(), 65534, 65534), 0);
  const std::string before = readFile(target);
  HistoryDatabase viaPlanted;
  const HistoryStatus status = viaPlanted.open(planted, HistoryDatabase::Use::kRecord);
  EXPECT_EQ(status.kind(), Kind::kNotUsable);
  EXPECT_EQ(status.reason(), "it is a symbolic link that belongs to another user");
  EXPECT_EQ(readFile(target), before);
}

// A history of one run that downloaded files more names, closed again.
void writeRunOfFiles(const std::string& path, int files) {
  HistoryDatabase history;
  ASSERT_TRUE(history.open(path, HistoryDatabase::Use::kRecord).isOk());
  RunRecord r = smallRunRecord("a");
  for (int i = 0; i < files; ++i)
    r.downloads.push_back({0, "1993-01-05", "FILE" + std::to_string(i), false});
  ASSERT_TRUE(recordRun(history, r).isOk());
}

TEST(HistoryDatabase, RefusesADamagedFile) {
  TempDir dir;
  const std::string path = dir.file("keshist.db");
  ASSERT_NO_FATAL_FAILURE(writeRunOfFiles(path, 2000));
  // The last connection's close has put the log into the file; now the
  // pages after the first (the schema's) are overwritten.
  std::string bytes = readFile(path);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  for (size_t at = 4096 + 16; at < bytes.size(); at += 97) bytes[at] = '\xa5';
  writeFile(path, bytes);
  // A writer checks the last pages of each table, where it adds, before
  // it writes.
  HistoryDatabase history;
  const HistoryStatus status = history.open(path, HistoryDatabase::Use::kRecord);
  EXPECT_EQ(status.kind(), Kind::kDamaged) << status.reason();
  EXPECT_EQ(status.reason().rfind("it is damaged (", 0), 0u) << status.reason();
  EXPECT_EQ(readFile(path), bytes);
  // A reader meets the damage in the pages its query reads.
  HistoryDatabase reader;
  ASSERT_TRUE(reader.open(path, HistoryDatabase::Use::kRead).isOk());
  std::vector<TopRow> rows;
  const HistoryStatus read = HistoryReader(reader).top(TopList::kFiles, {}, 0, rows);
  EXPECT_EQ(read.kind(), Kind::kDamaged) << read.reason();
  EXPECT_EQ(readFile(path), bytes);
}

// kestrel --check reads every page: damage in the middle of old rows,
// which no run reads, is found there.
TEST(HistoryDatabase, AnInspectionFindsDamageAnywhere) {
  TempDir dir;
  const std::string path = dir.file("keshist.db");
  ASSERT_NO_FATAL_FAILURE(writeRunOfFiles(path, 20000));
  std::string bytes = readFile(path);
  const size_t middle = bytes.size() / 4096 / 2 * 4096;
  for (size_t at = middle; at < middle + 4096; at += 7) bytes[at] = '\xa5';
  writeFile(path, bytes);
  HistoryDatabase history;
  const HistoryStatus status = history.open(path, HistoryDatabase::Use::kInspect);
  EXPECT_EQ(status.kind(), Kind::kDamaged) << status.reason();
  EXPECT_EQ(status.reason().rfind("it is damaged (", 0), 0u) << status.reason();
  EXPECT_EQ(readFile(path), bytes);
}

TEST(RecordRun, RecordsARunOnceWhateverTheRepeats) {
  TempDir dir;
  const std::string path = dir.file("keshist.db");
  HistoryDatabase history;
  ASSERT_TRUE(history.open(path, HistoryDatabase::Use::kRecord).isOk());
  ASSERT_TRUE(recordRun(history, smallRunRecord("one")).isOk());
  ASSERT_TRUE(recordRun(history, smallRunRecord("one")).isOk());
  EXPECT_EQ(count(path, "SELECT count(*) FROM runs"), 1);
  EXPECT_EQ(count(path, "SELECT count(*) FROM downloads"), 2);
  EXPECT_EQ(count(path, "SELECT count(*) FROM calls"), 1);
  ASSERT_TRUE(recordRun(history, smallRunRecord("two")).isOk());
  EXPECT_EQ(count(path, "SELECT count(*) FROM downloads"), 4);
  EXPECT_EQ(count(path, "SELECT sum(value) FROM counters"), 6);
}

// The rows of a table through SQLite directly, a line each.
std::string rowsOf(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  std::string text;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) text = "failed";
  while (sqlite3_step(statement) == SQLITE_ROW) {
    for (int column = 0; column < sqlite3_column_count(statement); ++column) {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
      text += bytes == nullptr ? std::string("NULL")
                               : std::string(bytes, sqlite3_column_bytes(statement, column));
      text += column + 1 < sqlite3_column_count(statement) ? "|" : "\n";
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return text;
}

// Runs of more calls, downloads and counters than a statement adds at
// once (and a number not a multiple of it) keep every row, its call and
// its order, and add up a counter named twice; the second run's calls are
// numbered on from the first's.
TEST(RecordRun, KeepsEveryRowOfLongRunsInOrder) {
  TempDir dir;
  const std::string path = dir.file("keshist.db");
  HistoryDatabase history;
  ASSERT_TRUE(history.open(path, HistoryDatabase::Use::kRecord).isOk());
  std::string calls;
  std::string downloads;
  int64_t callId = 0;
  for (const char* key : {"first", "second"}) {
    RunRecord r = smallRunRecord(key);
    r.calls.clear();
    r.downloads.clear();
    for (int c = 0; c < 37; ++c) {
      const std::string name = "U" + std::to_string(c % 5) + key;
      r.calls.push_back({std::to_string(c), c, name, "1993-01-05", c % 2 ? "10:00" : ""});
      calls += std::to_string(++callId) + "|" + std::to_string(c) + "|" + name + "\n";
    }
    for (int d = 0; d < 41; ++d) {
      const int32_t call = d % 7 - 1;  // -1: before the first call
      const std::string file = "F" + std::to_string(d) + ".ZIP";
      r.downloads.push_back({call, "1993-01-05", file, d % 3 == 0});
      const int64_t firstCall = callId - 36;
      downloads += (call < 0 ? "NULL" : std::to_string(firstCall + call)) + "|" + file + "|" +
                   (d % 3 == 0 ? "1" : "0") + "\n";
    }
    r.counters.clear();
    for (int c = 0; c < 21; ++c)
      r.counters.push_back({"1993-01-05", "n" + std::to_string(c % 9), c});
    ASSERT_TRUE(recordRun(history, r).isOk());
  }
  // In each run n3 is named with 3 and 12, n8 with 8 and 17.
  EXPECT_EQ(
      rowsOf(path,
             "SELECT run_id, name, value FROM counters WHERE name IN ('n3', 'n8') ORDER BY 1, 2"),
      "1|n3|15\n1|n8|25\n2|n3|15\n2|n8|25\n");
  EXPECT_EQ(rowsOf(path, "SELECT call_id, caller_number, user_name FROM calls ORDER BY call_id"),
            calls);
  EXPECT_EQ(rowsOf(path, "SELECT call_id, file_name, marked FROM downloads ORDER BY rowid"),
            downloads);
  EXPECT_EQ(count(path, "SELECT count(*) FROM calls WHERE call_time = ''"), 38);
}

TEST(RecordRun, StoresTextsAsTheLogsBytes) {
  TempDir dir;
  const std::string path = dir.file("keshist.db");
  HistoryDatabase history;
  ASSERT_TRUE(history.open(path, HistoryDatabase::Use::kRecord).isOk());
  RunRecord r = smallRunRecord("bytes");
  // Quotes and SQL in a name are the name's bytes, never part of a statement.
  r.calls[0].userName = "\x8e'); DROP TABLE runs; --\x01";
  ASSERT_TRUE(recordRun(history, r).isOk());
  EXPECT_EQ(count(path,
                  "SELECT count(*) FROM calls WHERE user_name = "
                  "X'8E27293B2044524F50205441424C452072756E733B202D2D01'"),
            1);
}

// A writer that holds the database past the timeout: the run's record
// waits, nothing of it is written.
TEST(RecordRun, GivesUpOnABusyDatabaseWritingNothing) {
  TempDir dir;
  const std::string path = dir.file("keshist.db");
  HistoryDatabase history;
  ASSERT_TRUE(history.open(path, HistoryDatabase::Use::kRecord).isOk());
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  const HistoryStatus status = recordRun(history, smallRunRecord("busy"));
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(status.kind(), Kind::kBusy);
  EXPECT_EQ(status.reason(), "another program holds it (database is locked)");
  EXPECT_EQ(count(path, "SELECT count(*) FROM runs"), 0);
  EXPECT_TRUE(recordRun(history, smallRunRecord("busy")).isOk());
  EXPECT_EQ(count(path, "SELECT count(*) FROM runs"), 1);
}

// A reader in the middle of its snapshot sees no part of a run recorded
// meanwhile, and does not hold the run up.
TEST(RecordRun, ReadersSeeAWholeRunOrNone) {
  TempDir dir;
  const std::string path = dir.file("keshist.db");
  HistoryDatabase history;
  ASSERT_TRUE(history.open(path, HistoryDatabase::Use::kRecord).isOk());
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(
      sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM downloads;", nullptr, nullptr, nullptr),
      SQLITE_OK);
  EXPECT_TRUE(recordRun(history, smallRunRecord("during")).isOk());
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(reader, "SELECT count(*) FROM downloads", -1, &statement, nullptr);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int64(statement, 0), 0);
  sqlite3_finalize(statement);
  sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(reader);
  EXPECT_EQ(count(path, "SELECT count(*) FROM downloads"), 2);
}

TEST(PendingRun, IsRecordedOnceAndThenRemoved) {
  TempDir dir;
  const std::string path = dir.file("keshist.db");
  const std::string pending = dir.file("kestrel.run");
  HistoryDatabase history;
  ASSERT_TRUE(history.open(path, HistoryDatabase::Use::kRecord).isOk());
  EXPECT_TRUE(recordPendingRun(history, pending).isOk());  // nothing waits
  const RunRecord record = smallRunRecord("pending");
  ASSERT_TRUE(writePendingRun(pending, record));
  const std::string bytes = readFile(pending);
  ASSERT_TRUE(recordPendingRun(history, pending).isOk());
  EXPECT_EQ(readFile(pending), "<missing>");
  // A run stopped after the insert and before the removal left the file:
  // recording it again changes nothing.
  writeFile(pending, bytes);
  ASSERT_TRUE(recordPendingRun(history, pending).isOk());
  EXPECT_EQ(count(path, "SELECT count(*) FROM runs"), 1);
  EXPECT_EQ(count(path, "SELECT count(*) FROM downloads"), 2);
}

// A waiting file that does not read back whole is refused before any of
// its runs goes in (the whole first run too), stays as it was, and is
// named; once the operator has put it right, each run counts once.
TEST(PendingRun, ADamagedRecordStaysAndIsNamed) {
  const std::string whole =
      encodeRunRecord(smallRunRecord("first")) + encodeRunRecord(smallRunRecord("second"));
  StringSource source(whole);
  const auto runs = readWaitingRuns(source);
  ASSERT_TRUE(runs && runs->size() == 2);
  const WaitingRun& second = runs->back();
  static const struct {
    const char* what;
    uint64_t WaitingRun::*from;
    size_t offset;
    bool cut;  // else a byte is changed there
  } cases[] = {
      {"torn: no trailer", &WaitingRun::eventsTo, 0, true},
      {"a frame cut short", &WaitingRun::eventsFrom, 10, true},
      {"a bad check", &WaitingRun::eventsFrom, 7, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.file("keshist.db");
    const std::string pending = dir.file("kestrel.run");
    HistoryDatabase history;
    ASSERT_TRUE(history.open(path, HistoryDatabase::Use::kRecord).isOk());
    std::string bytes = whole;
    const size_t at = second.*c.from + c.offset;
    if (c.cut) {
      bytes.resize(at);
    } else {
      bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
    }
    writeFile(pending, bytes);
    const HistoryStatus status = recordPendingRun(history, pending);
    EXPECT_EQ(status.kind(), Kind::kBadRecord);
    EXPECT_EQ(historyFailureLine(status),
              "History file " + pending + ": the waiting run record is damaged");
    EXPECT_EQ(readFile(pending), bytes);
    EXPECT_EQ(count(path, "SELECT count(*) FROM runs"), 0);
    for (int again = 0; again < 2; ++again) {
      writeFile(pending, whole);
      ASSERT_TRUE(recordPendingRun(history, pending).isOk());
    }
    EXPECT_EQ(count(path, "SELECT count(*) FROM runs"), 2);
    EXPECT_EQ(count(path, "SELECT count(*) FROM downloads"), 4);
  }
}

}  // namespace
}  // namespace kestrel
