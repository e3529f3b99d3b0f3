/*
 * Checks the import from both sides: what it records and what it refuses. One test compares, as
 * text, the history of an imported log with that of a real first run over the same log. The other
 * stores one log, tries overlapping and unreadable ones against it, comparing the history file's
 * bytes after each attempt, and ends with a valid import of two older logs.
 */
#include "keshist/log_import.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "history/history_reader.h"
#include "history/record_run.h"
#include "keshist/keshist.h"
#include "testing/hardening_board.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

std::string sampleLog() {
  return readFile(std::string(KESTREL_SOURCE_DIR) + "/examples/CALLERS.LOG");
}

// Every figure the history holds, as text: the days, the top lists and
// the counters by day and name.
std::string everything(const std::string& file) {
  std::string text;
  for (const std::vector<std::string>& listing : {std::vector<std::string>{"days"},
                                                  {"top", "files", "--limit", "0"},
                                                  {"top", "callers", "--limit", "0"},
                                                  {"top", "uploaders", "--limit", "0"},
                                                  {"top", "downloaders", "--limit", "0"}})
    text += runKeshist(listing, file).out;
  HistoryDatabase history;
  // EXPECT and not ASSERT, as a failing ASSERT returns without a value and cannot stand in a
  // function that returns a string.
  EXPECT_TRUE(history.open(file, HistoryDatabase::Use::kRead).isOk());
  // The counters are read straight from the database; the ORDER BY gives a fixed row order, so two
  // histories can be compared as text.
  SqliteStatement counters = history.connection().prepare(
      "SELECT day, name, sum(value) FROM counters GROUP BY day, name ORDER BY day, name");
  while (counters.step())
    text += counters.bytes(0) + " " + counters.bytes(1) + " " +
            std::to_string(counters.integer(2)) + "\n";
  return text;
}

// A log imported gives the history that kestrel's first run over the same
// log records: the import reads it as the pass does.
TEST(LogImport, ReadsALogAsAFirstRunOfKestrelDoes) {
  TempDir board;
  testing::writeBoard(board.path(), sampleLog(), 10);
  const testing::ChildResult run = testing::runChild(testing::kestrelIn(board));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  TempDir dir;
  writeFile(dir.file("OLD.LOG"), sampleLog());
  const KeshistResult imported = runKeshist({"import", dir.file("OLD.LOG")}, dir.file("h.db"));
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(imported.out, "Imported " + dir.file("OLD.LOG") + ": 6 calls, 9 downloads\n");
  const std::string fromRun = everything(board.file("keshist.db"));
  // Guards the comparison below: two empty texts would be equal as well.
  EXPECT_NE(fromRun.find("GAME.ZIP"), std::string::npos);
  EXPECT_EQ(everything(dir.file("h.db")), fromRun);
}

TEST(LogImport, RefusesWhatWouldOverlapAndWritesNothing) {
  TempDir dir;
  // Writes a log with the callers first to last and returns its path, so the table and the calls
  // below create their files as they are built.
  const auto log = [&](const char* name, int first, int last) {
    writeFile(dir.file(name), testing::callerLogStart() + testing::callerLogText(first, last, 5));
    return dir.file(name);
  };
  const std::string recent = log("RECENT.LOG", 100, 120);
  ASSERT_EQ(runKeshist({"import", recent}, dir.file("h.db")).exitCode, 0);
  // The import above made the history; its bytes are the measure for the refusals that follow.
  const std::string before = readFile(dir.file("h.db"));
  // The first two fail against the stored callers 100 to 120. The third stays below 100 throughout
  // and fails for its order alone: 40 is not above 60, the last caller of the log before it.
  const struct {
    std::vector<std::string> logs;
    std::string message;
  } refusals[] = {
      {{log("SAME.LOG", 100, 120)},
       dir.file("SAME.LOG") +
           " holds caller 120, not below the first caller the history holds (100)"},
      {{log("TOUCHING.LOG", 90, 100)},
       dir.file("TOUCHING.LOG") +
           " holds caller 100, not below the first caller the history holds (100)"},
      {{log("B.LOG", 50, 60), log("A.LOG", 40, 55)},
       dir.file("A.LOG") + " holds caller 40, not after " + dir.file("B.LOG") +
           "'s last caller (60): give the logs oldest first, each once"},
  };
  for (const auto& refusal : refusals) {
    std::vector<std::string> arguments = {"import"};
    arguments.insert(arguments.end(), refusal.logs.begin(), refusal.logs.end());
    const KeshistResult result = runKeshist(arguments, dir.file("h.db"));
    EXPECT_EQ(result.exitCode, 1) << refusal.message;
    EXPECT_EQ(result.err, "keshist: " + refusal.message + "; nothing was imported\n");
    EXPECT_EQ(readFile(dir.file("h.db")), before);
  }
  // A log that cannot be read is named with the system's reason.
  std::filesystem::create_directory(dir.file("DIR.LOG"));
  // The first path does not exist and the second is a directory; both must be caught before
  // anything is written.
  static const struct {
    const char* log;
    const char* reason;
  } unreadable[] = {
      {"NONE.LOG", "No such file or directory"},
      {"DIR.LOG", "Is a directory"},
  };
  for (const auto& c : unreadable) {
    const KeshistResult refused = runKeshist({"import", dir.file(c.log)}, dir.file("h.db"));
    EXPECT_EQ(refused.exitCode, 1) << c.log;
    EXPECT_EQ(refused.err, "keshist: cannot read the caller log " + dir.file(c.log) + ": " +
                               c.reason + "; nothing was imported\n");
    EXPECT_EQ(readFile(dir.file("h.db")), before) << c.log;
  }
  // Older logs, oldest first, go in together.
  const KeshistResult older =
      runKeshist({"import", log("JAN.LOG", 1, 40), log("FEB.LOG", 41, 99)}, dir.file("h.db"));
  // 1 to 40 and 41 to 99 touch without overlapping, and 99 is still below the stored 100.
  EXPECT_EQ(older.exitCode, 0) << older.err;
  HistoryDatabase history;
  ASSERT_TRUE(history.open(dir.file("h.db"), HistoryDatabase::Use::kRead).isOk());
  int64_t runs = 0;
  ASSERT_TRUE(HistoryReader(history).runCount(runs).isOk());
  // The first import and these two logs; the refused ones left no run behind.
  EXPECT_EQ(runs, 3);
  std::optional<int64_t> lowest;
  ASSERT_TRUE(HistoryReader(history).lowestCallerNumber(lowest).isOk());
  EXPECT_EQ(lowest, 1);
}

}  // namespace
}  // namespace kestrel
