/*
 * Checks what a run does when it cannot take the board's lock, and what it says when it starts
 * without a tally. Each test builds a board whose run would visibly change files, so that
 * untouched files prove the run stopped early. The first test then frees the lock and runs the
 * same board again, to show that the lock alone had stopped it.
 */
#include "kestrel/run_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "kestrel/test_board.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::TestBoard;

const std::string kLog =
    "Log opened on 01-04-93\r\n"
    "CALLER # 7\r\n"
    "   ANN BELL called at 09:14 on 01-05-93\r\n"
    "     09:15  Downloaded C:\\FILES\\GAME.ZIP with Zmodem\r\n";

// A board whose run would change the tally, the marker and a bulletin.
void setUpTallyBoard(TestBoard& board) {
  board.write("CALLERS.LOG", kLog);
  board.setFile(2, "CALLERS.LOG");
  board.setFile(10, "DOWNLOAD.TXT");
  // An empty tally still counts as present, so this is no first run. The marker 5 lies below
  // caller 7 in kLog, which leaves the run something to take.
  board.write("kestally.dat", "");
  board.write("kestrel.dat", "5\r\n");
}

// Centred on row 7 like an open failure, the holder under it.
void expectLockMessage(const TestBoard& board) {
  // Column 16 fits the present length of the centred message and changes with its wording. The
  // holder is this test's own process.
  const std::string message = kRunLockMessage;
  EXPECT_EQ(board.screen().textAt(16, 7, message.size()), message);
  const std::string holder = "Process " + std::to_string(::getpid());
  EXPECT_NE(board.screen().rowText(8).find(holder), std::string::npos) << board.screen().rowText(8);
  EXPECT_NE(board.screen().rowText(8).find(" holds kestrel.lck"), std::string::npos)
      << board.screen().rowText(8);
}

// The lock as a run in the board's directory sees it.
struct InDirectory {
  // The lock file's name is relative, so the directory decides which lock is meant. The old path
  // is saved before the change and restored even when an ASSERT leaves the test early.
  explicit InDirectory(const std::string& path) : saved(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~InDirectory() { std::filesystem::current_path(saved); }
  std::filesystem::path saved;
};

TEST(RunLock, ASecondRunChangesNothingAndEndsWithOne) {
  TestBoard board;
  setUpTallyBoard(board);
  // Declared outside the block so that the lock outlives the change of directory.
  std::unique_ptr<FileLock> held;
  {
    InDirectory in(board.dir().path());
    EXPECT_EQ(probeRunLock(), FileLockState::kFree);
    auto taken = acquireRunLock();
    ASSERT_TRUE(taken.isOk());
    held = std::move(*taken);
    EXPECT_EQ(probeRunLock(), FileLockState::kHeld);
    EXPECT_TRUE(acquireRunLock().status().is(Status::Kind::kLockFailure)) << "one holder at a time";
  }
  EXPECT_EQ(board.run(), 1);
  expectLockMessage(board);
  EXPECT_EQ(board.read("kestally.dat"), "");
  EXPECT_EQ(board.read("kestrel.dat"), "5\r\n");
  EXPECT_EQ(board.read("DOWNLOAD.TXT"), "<missing>");

  held.reset();
  EXPECT_EQ(board.run(), 0);
  EXPECT_NE(board.read("DOWNLOAD.TXT"), "<missing>");
  // The marker has moved from 5 to 7, the number of the only caller in kLog.
  EXPECT_EQ(board.read("kestrel.dat"), "7\r\n");
  EXPECT_TRUE(std::filesystem::exists(board.dir().file(kRunLockFile))) << "the lock file stays";
  InDirectory in(board.dir().path());
  EXPECT_EQ(probeRunLock(), FileLockState::kFree) << "released at the end of the run";
}

// Not another run's lock: the lock file's own open failure, with why.
TEST(RunLock, ALockFileThatCannotBeOpenedIsItsOpenFailure) {
  TestBoard board;
  setUpTallyBoard(board);
  // A directory in the lock file's place makes the open fail for any user, while file permissions
  // would not stop root.
  std::filesystem::create_directory(board.dir().file(kRunLockFile));
  EXPECT_EQ(board.run(), 1);
  EXPECT_NE(
      board.screen().rowText(7).find("Error Opening kestrel.lck file for Output ...... Aborting!"),
      std::string::npos)
      << board.screen().rowText(7);
  EXPECT_NE(board.screen().rowText(8).find("Is a directory"), std::string::npos)
      << board.screen().rowText(8);
  EXPECT_EQ(board.read("kestrel.dat"), "5\r\n");
  EXPECT_EQ(board.read("DOWNLOAD.TXT"), "<missing>");
  InDirectory in(board.dir().path());
  EXPECT_EQ(probeRunLock(), FileLockState::kUnusable);
}

// A first run says so on the row the screen leaves free; a later run
// does not.
TEST(RunLock, AFirstRunSaysItStartsANewTallyOnRowTen) {
  TestBoard board;
  setUpTallyBoard(board);
  std::filesystem::remove(board.dir().file("kestally.dat"));
  EXPECT_EQ(board.run(), 0);
  // The message names the resolved path, which differs from the board's own when a link leads to
  // it.
  const std::string directory = std::filesystem::canonical(board.dir().path()).string();
  EXPECT_EQ(
      board.screen().rowText(10).find("No kestally.dat in " + directory + ": starting a new tally"),
      4u)
      << board.screen().rowText(10);
  // The first run has made the tally, so the second leaves row 10 blank.
  EXPECT_EQ(board.run(), 0);
  EXPECT_EQ(board.screen().rowText(10).find_first_not_of(' '), std::string::npos)
      << board.screen().rowText(10);
}

}  // namespace
}  // namespace kestrel
