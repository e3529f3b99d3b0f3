// A run that finds the file of waiting runs damaged, killed at each rename
// it makes in turn (strace's fault injection kills it as it enters the
// call, so the rename never happens): the first, the second, and so on
// until a run gets through. The renames are the steps of its commit, the
// setting aside of the damaged file among them, and of its bulletins.
// After each kill one whole run must leave what a run that was never
// killed leaves: the damaged bytes set aside once, under the first name,
// every intact run recorded once, the history's downloads those of the
// tally less the damaged run's, and nothing left waiting.
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "board/state_files.h"
#include "history/history_database.h"
#include "history/history_reader.h"
#include "testing/child_process.h"
#include "testing/hardening_board.h"
#include "testing/test_support.h"

namespace kestrel::hardening {

using namespace kestrel::testing;
namespace {

constexpr const char* kStrace = "/usr/bin/strace";

// What the history holds: downloads by file and calls by caller.
struct Recorded {
  std::vector<TopRow> files;
  std::vector<TopRow> callers;
  bool operator==(const Recorded&) const = default;
};

Recorded recordedIn(const TempDir& board) {
  HistoryDatabase history;
  Recorded recorded;
  EXPECT_TRUE(history.open(board.file("keshist.db"), HistoryDatabase::Use::kRead).isOk());
  HistoryReader reader(history);
  EXPECT_TRUE(reader.top(TopList::kFiles, {}, 0, recorded.files).isOk());
  EXPECT_TRUE(reader.top(TopList::kCallers, {}, 0, recorded.callers).isOk());
  return recorded;
}

std::string logOf(int lastCaller) { return callerLogStart() + callerLogText(1, lastCaller, 40); }

// kestrel in board with its history at the given path.
ChildOptions kestrelWith(const TempDir& board, const std::string& history) {
  ChildOptions options = kestrelIn(board);
  options.environment.push_back("KESTREL_HISTORY=" + history);
  return options;
}

// kestrel in board, killed as it enters its rename number `at`.
ChildOptions kestrelKilledAtRename(const TempDir& board, int at) {
  ChildOptions options = kestrelIn(board);
  const std::string renames = "rename,renameat,renameat2";
  options.argv.insert(options.argv.begin(),
                      {kStrace, "-qq", "-o", "/dev/null", "-e", "trace=" + renames, "-e",
                       "inject=" + renames + ":signal=KILL:when=" + std::to_string(at)});
  return options;
}

// Every file of the board directory (not out/), by name, with its bytes.
std::vector<std::pair<std::string, std::string>> filesOf(const TempDir& board) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(board.path()))
    if (entry.is_regular_file())
      files.emplace_back(entry.path().filename().string(), readFile(entry.path().string()));
  return files;
}

void putFiles(const TempDir& board, const std::vector<std::pair<std::string, std::string>>& files) {
  for (const auto& entry : std::filesystem::directory_iterator(board.path()))
    if (entry.is_regular_file()) std::filesystem::remove(entry.path());
  for (const auto& [name, bytes] : files) writeFile(board.file(name), bytes);
}

TEST(DamagedWaitingRuns, AKillAtEachRenameLeavesThemSetAsideOnceAndTheIntactRunsRecordedOnce) {
  if (!std::filesystem::exists(kStrace)) GTEST_SKIP() << "no " << kStrace;
  TempDir board;
  writeBoard(board.path(), logOf(100), 20);
  std::filesystem::create_directory(board.file("busy.db"));
  // Two runs wait (their history cannot be opened); the first is damaged.
  ASSERT_EQ(runChild(kestrelWith(board, board.file("busy.db"))).exitCode, 1);
  writeFile(board.file("CALLERS.LOG"), logOf(200));
  ASSERT_EQ(runChild(kestrelWith(board, board.file("busy.db"))).exitCode, 1);
  std::string waiting = readFile(board.file(kWaitingRunsFile));
  const size_t second = waiting.find("KESHRUN\n", 1);
  ASSERT_NE(second, std::string::npos);
  waiting[second / 2] ^= 0x21;
  writeFile(board.file(kWaitingRunsFile), waiting);
  writeFile(board.file("CALLERS.LOG"), logOf(300));
  std::filesystem::remove(board.file("busy.db"));
  const auto before = filesOf(board);

  // What a run that nobody kills leaves, then a run with nothing new.
  const ChildResult once = runChild(kestrelIn(board));
  ASSERT_EQ(once.exitCode, 1) << once.output;
  ASSERT_NE(once.output.find("History file kestrel.run: the waiting run record is damaged; "
                             "set aside as kestrel.run.damaged"),
            std::string::npos)
      << once.output;
  ASSERT_EQ(runChild(kestrelIn(board)).exitCode, 0);
  const Recorded want = recordedIn(board);
  const std::string tally = readFile(board.file(kTallyFile));
  ASSERT_FALSE(want.files.empty());

  int kills = 0;
  int setAsideOnly = 0;
  for (int at = 1;; ++at) {
    putFiles(board, before);
    const ChildResult killed = runChild(kestrelKilledAtRename(board, at));
    waitForFreeRunLock(board.path());
    if (killed.signal == 0 && killed.exitCode != 128 + 9) {
      ASSERT_EQ(killed.exitCode, 1) << "rename " << at << ": " << killed.output;
      break;
    }
    ++kills;
    // Killed between the setting aside and the staged file's rename.
    if (!std::filesystem::exists(board.file(kWaitingRunsFile)) &&
        std::filesystem::exists(board.file(kDamagedRunsFile)) &&
        std::filesystem::exists(board.file(kStagedRunsFile)))
      ++setAsideOnly;
    const std::string when = "after a kill at rename " + std::to_string(at);
    const ChildResult whole = runChild(kestrelIn(board));
    ASSERT_TRUE(whole.exitCode == 0 || whole.exitCode == 1) << when << ": " << whole.output;
    EXPECT_EQ(readFile(board.file(kTallyFile)), tally) << when;
    EXPECT_EQ(readFile(board.file(kDamagedRunsFile)), waiting) << when;
    EXPECT_FALSE(std::filesystem::exists(board.file(damagedRunsFile(2)))) << when;
    EXPECT_FALSE(std::filesystem::exists(board.file(kWaitingRunsFile))) << when;
    EXPECT_EQ(recordedIn(board), want) << when;
    ASSERT_LT(at, 200) << "a run that never gets through";
  }
  // The run renames its staged files, the set-aside among them, and its
  // bulletins: a run killed at none of them would test nothing.
  EXPECT_GE(kills, 10);
  EXPECT_EQ(setAsideOnly, 1);
  std::cout << "[ kills    ] " << kills << " runs killed at a rename\n";
}

}  // namespace
}  // namespace kestrel::hardening
