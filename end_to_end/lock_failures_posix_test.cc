// What a run says when it cannot take the board's lock, and what
// kestrel --check says at the same moment: only a lock that another
// process holds is another run at work (with that process named); a lock
// file that cannot be opened or made is its open failure with the reason.
// The board's own user runs the cases that need one (a lock file left by
// a run as root, a directory the user may not write); those are skipped
// where the system does not let the test switch users.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/file_lock.h"
#include "testing/board_user.h"
#include "testing/child_process.h"
#include "testing/hardening_board.h"
#include "testing/test_mounts.h"
#include "testing/test_support.h"

namespace kestrel::hardening {

using namespace kestrel::testing;
namespace {

enum class Setup {
  kHeldByAnotherProcess,  // this test process holds it
  kLeftByRoot,            // kestrel.lck of root's, 0644; the board user runs
  kUnwritableDirectory,   // a 0555 board directory without kestrel.lck
  kReadOnlyMount,         // the board mounted read-only
};

struct Case {
  const char* name;
  Setup setup;
  bool asBoardUser;
  std::string runMessage;    // on standard error, the reason line after it
  std::string checkProblem;  // in the report of kestrel --check
  std::string checkWarning;  // in the same report; empty: no WARNING at all
};

ChildResult runAs(const Case& c, const TempDir& dir, const std::string& argument) {
  return runChild(
      {.argv = {programPath("kestrel"), argument, argument == "--check" ? "KESTREL.CFG" : "S"},
       .directory = dir.path(),
       .separateError = true,
       .user = c.asBoardUser ? kBoardUser : -1});
}

TEST(LockFailures, OnlyAnotherProcesssLockIsAnotherRunAndCheckSaysTheSame) {
  const std::string pid = std::to_string(::getpid());
  const Case cases[] = {
      {"held", Setup::kHeldByAnotherProcess, false,
       "Another kestrel run is working in this directory\nProcess " + pid,
       "PROBLEM lock kestrel.lck: held, another kestrel run is working in this directory "
       "(Process " +
           pid,
       ""},
      {"left by root", Setup::kLeftByRoot, true,
       "Error Opening kestrel.lck file for Output ...... Aborting!\nPermission denied\n",
       "PROBLEM lock kestrel.lck: cannot be opened or made: Permission denied; a run would stop "
       "on it\n",
       "WARNING kestrel.lck belongs to root (uid 0), not to uid 4321 who runs this: run kestrel "
       "as the board's user only\n"},
      {"0555 directory", Setup::kUnwritableDirectory, true,
       "Error Opening kestrel.lck file for Output ...... Aborting!\nPermission denied\n",
       "PROBLEM lock kestrel.lck: cannot be opened or made: Permission denied; a run would stop "
       "on it\n",
       ""},
      {"read-only mount", Setup::kReadOnlyMount, false,
       "Error Opening kestrel.lck file for Output ...... Aborting!\nRead-only file system\n",
       "PROBLEM lock kestrel.lck: cannot be opened or made: Read-only file system; a run would "
       "stop on it\n",
       ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeBoard(dir.path(), callerLogStart() + callerLogText(1, 20, 10), 5);
    writeFile(dir.file("kestrel.dat"), "10\r\n");
    if (c.asBoardUser) giveToBoardUser(dir);
    std::unique_ptr<FileLock> held;
    std::optional<TestMount> mount;
    switch (c.setup) {
      case Setup::kHeldByAnotherProcess:
        held = FileLock::acquire(dir.file("kestrel.lck"));
        ASSERT_NE(held, nullptr);
        break;
      case Setup::kLeftByRoot:
        writeFile(dir.file("kestrel.lck"), "");
        ::chmod(dir.file("kestrel.lck").c_str(), 0644);
        break;
      case Setup::kUnwritableDirectory:
        ::chmod(dir.path().c_str(), 0555);
        break;
      case Setup::kReadOnlyMount:
        mount.emplace(TestMount::readOnly(dir.path()));
        if (!mount->mounted()) {
          std::cout << "[  SKIPPED ] " << c.name << ": no read-only bind: " << mount->error()
                    << "\n";
          continue;
        }
        break;
    }
    const ChildResult run = runAs(c, dir, "KESTREL.CFG");
    if (run.exitCode == kUserSwitchRefused) {
      std::cout << "[  SKIPPED ] " << c.name << ": the system refused to switch to uid "
                << kBoardUser << "\n";
      continue;
    }
    EXPECT_EQ(run.exitCode, 1) << c.name << ":\n" << run.error;
    EXPECT_NE(run.error.find(c.runMessage), std::string::npos) << c.name << ":\n" << run.error;
    EXPECT_EQ(readFile(dir.file("kestrel.dat")), "10\r\n") << c.name;
    EXPECT_EQ(readFile(dir.file("out/STA.ANS")), "<missing>") << c.name;
    const ChildResult check = runAs(c, dir, "--check");
    EXPECT_EQ(check.exitCode, 1) << c.name << ":\n" << check.output;
    EXPECT_NE(check.output.find(c.checkProblem), std::string::npos) << c.name << ":\n"
                                                                    << check.output;
    if (c.checkWarning.empty()) {
      EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << c.name << check.output;
    } else {
      EXPECT_NE(check.output.find(c.checkWarning), std::string::npos) << c.name << check.output;
    }
    ::chmod(dir.path().c_str(), 0755);
  }
}

}  // namespace
}  // namespace kestrel::hardening
