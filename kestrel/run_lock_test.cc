#include "kestrel/run_lock.h"

#include <gtest/gtest.h>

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
  board.write("kestally.dat", "");
  board.write("kestrel.dat", "5\r\n");
}

// Centred on row 7 like an open failure.
void expectLockMessage(const TestBoard& board) {
  const std::string message = kRunLockMessage;
  EXPECT_EQ(board.screen().textAt(16, 7, message.size()), message);
}

// The lock as a run in the board's directory sees it.
struct InDirectory {
  explicit InDirectory(const std::string& path) : saved(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~InDirectory() { std::filesystem::current_path(saved); }
  std::filesystem::path saved;
};

TEST(RunLock, ASecondRunChangesNothingAndEndsWithOne) {
  TestBoard board;
  setUpTallyBoard(board);
  std::unique_ptr<FileLock> held;
  {
    InDirectory in(board.dir().path());
    EXPECT_EQ(probeRunLock(), FileLockState::kFree);
    held = acquireRunLock();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(probeRunLock(), FileLockState::kHeld);
    EXPECT_EQ(acquireRunLock(), nullptr) << "one holder at a time";
  }
  EXPECT_EQ(board.run(), 1);
  expectLockMessage(board);
  EXPECT_EQ(board.read("kestally.dat"), "");
  EXPECT_EQ(board.read("kestrel.dat"), "5\r\n");
  EXPECT_EQ(board.read("DOWNLOAD.TXT"), "<missing>");

  held.reset();
  EXPECT_EQ(board.run(), 0);
  EXPECT_NE(board.read("DOWNLOAD.TXT"), "<missing>");
  EXPECT_EQ(board.read("kestrel.dat"), "7\r\n");
  EXPECT_TRUE(std::filesystem::exists(board.dir().file(kRunLockFile))) << "the lock file stays";
  InDirectory in(board.dir().path());
  EXPECT_EQ(probeRunLock(), FileLockState::kFree) << "released at the end of the run";
}

TEST(RunLock, ALockFileThatCannotBeLockedStopsTheRun) {
  TestBoard board;
  setUpTallyBoard(board);
  std::filesystem::create_directory(board.dir().file(kRunLockFile));
  EXPECT_EQ(board.run(), 1);
  expectLockMessage(board);
  EXPECT_EQ(board.read("kestrel.dat"), "5\r\n");
  EXPECT_EQ(board.read("DOWNLOAD.TXT"), "<missing>");
  InDirectory in(board.dir().path());
  EXPECT_EQ(probeRunLock(), FileLockState::kUnusable);
}

}  // namespace
}  // namespace kestrel
