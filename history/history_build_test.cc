/*
 * Checks that a history built under a temporary name and then put in place equals one recorded
 * directly, and that stopped, failed or overtaken builds leave no files behind. The fixture writes
 * two encoded runs to a pending file, and build() hands them to buildHistory through its fill
 * callback. contentOf turns a database into text for comparison, while directory listings show
 * whether build files remain.
 */
#include "history/history_build.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "history/pending_run.h"
#include "history/run_record_codec.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::namesIn;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Gives a run with rows for each kind of record. Its two calls are numbered firstCaller and
// firstCaller + 1, so the fixture's runs, starting at 7 and 9, cover callers 7 to 10 without
// overlap.
RunRecord night(const std::string& key, const std::string& day, int firstCaller) {
  RunRecord r;
  r.runKey = key;
  r.ranAt = day + " 23:00:00";
  r.runDate = day;
  r.boardName = "BOARD";
  r.programVersion = "2.10";
  r.calls = {{"1", firstCaller, "ANN", day, "10:00"},
             {"2", firstCaller + 1, "B\x8e", day, "11:00"}};
  r.downloads = {
      {0, day, "GAME.ZIP", false}, {1, day, "GAME.ZIP", true}, {-1, day, "A.ARC", false}};
  r.uploads = {{1, day, "NEW.ZIP", "a new file"}};
  r.newUsers = {{1, day}};
  r.counters = {{day, "doorsEntered", 3}};
  r.netMail = RecordedNetMail{"a", "b", "c", "d", "e", "f"};
  return r;
}

// Every row of every table and the schema, as SQLite gives them, in one
// text: two files with the same text hold the same history.
std::string contentOf(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::string text;
  // The ORDER BY clauses on the schema matter: a build makes its indexes last, so their order of
  // creation may differ from that of a recording in place.
  for (const char* sql :
       {"SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY 1, 2", "PRAGMA user_version",
        "PRAGMA journal_mode", "SELECT * FROM runs ORDER BY 1", "SELECT * FROM calls ORDER BY 1",
        "SELECT * FROM new_users ORDER BY rowid", "SELECT * FROM uploads ORDER BY rowid",
        "SELECT * FROM downloads ORDER BY rowid", "SELECT * FROM counters ORDER BY 1, 2, 3",
        "SELECT * FROM netmail ORDER BY 1", "SELECT * FROM day_totals ORDER BY 1, 2",
        "SELECT * FROM top_totals ORDER BY 1, 2, 3"}) {
    sqlite3_stmt* statement = nullptr;
    text += std::string(sql) + "\n";
    // A failed prepare leaves the statement null; stepping it gives no row and finalizing it does
    // nothing, so "failed" is all the text this query adds.
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) text += "failed\n";
    while (sqlite3_step(statement) == SQLITE_ROW) {
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        // The blob is fetched before its length, since fetching may convert a number to text and
        // the length must be that of the converted form. Passing the length keeps bytes such as
        // 0x8E and embedded zeros as stored.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
        text += "|" + std::string(bytes == nullptr ? "NULL" : bytes,
                                  bytes == nullptr ? 4 : sqlite3_column_bytes(statement, column));
      }
      text += "\n";
    }
    // Each statement must be finalized before the close below, which SQLite refuses while one is
    // outstanding.
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return text;
}

class HistoryBuildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(pending_, encodeRunRecord(night("one", "1993-01-05", 7)) +
                            encodeRunRecord(night("two", "1993-02-06", 9)));
  }
  HistoryStatus build() {
    // buildHistory calls this with its transaction already open and commits only after it
    // succeeds, so both runs go in together or not at all.
    return buildHistory(path_, [this](HistoryDatabase& history) {
      return recordPendingRunInto(history, pending_);
    });
  }

  // dir_ must stay first: members are initialised in declaration order, and both paths are made
  // from it.
  TempDir dir_;
  const std::string path_ = dir_.file("keshist.db");
  const std::string pending_ = dir_.file("kestrel.run");
};

TEST_F(HistoryBuildTest, HoldsWhatARecordingInPlaceHolds) {
  ASSERT_TRUE(build().isOk());
  EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"keshist.db", "kestrel.run"}));
  TempDir other;
  const std::string inPlace = other.file("keshist.db");
  {
    // The block ends the life of this database object before contentOf opens the same file.
    HistoryDatabase history;
    ASSERT_TRUE(history.open(inPlace, HistoryDatabase::Use::kRecord).isOk());
    ASSERT_TRUE(recordPendingRun(history, pending_).isOk());
  }
  const std::string content = contentOf(path_);
  // These two checks keep the comparison below from passing on two equally empty texts: the
  // journal mode must have been read, and the name with the byte 0x8E must have come through
  // unchanged.
  EXPECT_NE(content.find("|wal\n"), std::string::npos);
  EXPECT_NE(content.find("|B\x8e"), std::string::npos);
  EXPECT_EQ(content, contentOf(inPlace));
}

TEST_F(HistoryBuildTest, ABuildStoppedBeforeLeavesNothingInTheWay) {
  // A stopped build's file and a log beside it, which would be replayed
  // into the new file were it left.
  writeFile(historyBuildPath(path_), "half a database");
  writeFile(historyBuildPath(path_) + "-wal", std::string(4096, 'x'));
  ASSERT_TRUE(build().isOk());
  EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"keshist.db", "kestrel.run"}));
  HistoryDatabase history;
  // Opening the result shows that the old half-written file was replaced by a usable database, not
  // continued.
  EXPECT_TRUE(history.open(path_, HistoryDatabase::Use::kInspect).isOk());
}

TEST_F(HistoryBuildTest, AFailureOrAFileMadeMeanwhileLeavesNoTrace) {
  // The fill fails after the build file exists, so the listing below also proves that this file
  // was removed.
  const HistoryStatus failed = buildHistory(path_, [](HistoryDatabase&) {
    return HistoryStatus::failure(HistoryStatus::Kind::kBadRecord, "kestrel.run", "damaged");
  });
  EXPECT_EQ(failed.kind(), HistoryStatus::Kind::kBadRecord);
  EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"kestrel.run"}));
  // Another program (keshist import) made the history meanwhile: it
  // stays as that program left it.
  const HistoryStatus taken = buildHistory(path_, [this](HistoryDatabase& history) {
    // The file appears at the final path while the build is still filling its own, so the fill
    // succeeds and the refusal comes only when the finished build is to be put in place.
    writeFile(path_, "another's");
    return recordPendingRunInto(history, pending_);
  });
  EXPECT_FALSE(taken.isOk());
  EXPECT_EQ(readFile(path_), "another's");
  EXPECT_EQ(namesIn(dir_), (std::vector<std::string>{"keshist.db", "kestrel.run"}));
}

}  // namespace
}  // namespace kestrel
