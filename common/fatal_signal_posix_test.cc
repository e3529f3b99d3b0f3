/*
 * Each test forks a child that registers cleanups and raises a signal on itself; the parent then
 * judges how the child ended and which files are left. runChild carries this: the child reports
 * through a pipe, which the parent drains before it waits. The fork is needed because the signal
 * under test may end the process that raises it.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "common/fatal_signal.h"
#include "common/files.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Set only in the child. It is a global because the action is a function without parameters and
// has no other way to reach the pipe.
int actionPipe = -1;
void reportAction() { (void)!::write(actionPipe, "A", 1); }

struct Ending {
  bool bySignal = false;
  int signal = 0;
  std::string actions;
};

// Runs body in a child process and tells how the child ended and which
// cleanup actions ran.
template <typename Body>
Ending runChild(Body body) {
  int fds[2];
  EXPECT_EQ(::pipe(fds), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    actionPipe = fds[1];
    body();
    ::_exit(0);
  }
  ::close(fds[1]);
  Ending ending;
  // The loop below ends once all write ends are closed: the parent's just above, the child's when
  // it dies.
  char c;
  while (::read(fds[0], &c, 1) == 1) ending.actions += c;
  ::close(fds[0]);
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  ending.bySignal = WIFSIGNALED(status);
  if (ending.bySignal) ending.signal = WTERMSIG(status);
  return ending;
}

TEST(FatalSignal, RemovesRegisteredFilesRunsActionsAndEndsByTheSignal) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    TempDir dir;
    writeFile(dir.file("temporary"), "x");
    writeFile(dir.file("taken off"), "x");
    const Ending ending = runChild([&] {
      // Only SIGQUIT is watched explicitly; the other three are expected to work without this
      // call.
      if (signal == SIGQUIT) watchFatalSignal(SIGQUIT);
      addCleanupPath(dir.file("temporary"));
      removeCleanup(addCleanupPath(dir.file("taken off")));
      addCleanupAction(reportAction);
      ::raise(signal);
    });
    EXPECT_TRUE(ending.bySignal) << strsignal(signal);
    EXPECT_EQ(ending.signal, signal);
    // One letter per run, so a second run would give "AA".
    EXPECT_EQ(ending.actions, "A") << strsignal(signal);
    EXPECT_EQ(readFile(dir.file("temporary")), "<missing>") << strsignal(signal);
    EXPECT_EQ(readFile(dir.file("taken off")), "x") << strsignal(signal);
  }
}

TEST(FatalSignal, ASignalIgnoredAtStartStaysIgnored) {
  TempDir dir;
  writeFile(dir.file("kept"), "x");
  const Ending ending = runChild([&] {
    ::signal(SIGHUP, SIG_IGN);
    addCleanupPath(dir.file("kept"));
    ::raise(SIGHUP);
  });
  EXPECT_FALSE(ending.bySignal);
  EXPECT_EQ(readFile(dir.file("kept")), "x");
}

TEST(FatalSignal, AReplacementInProgressLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  writeFile(dir.file("B.BBS"), "last night");
  const Ending ending = runChild([&] {
    auto out = OutputFile::replace(dir.file("B.BBS"), OutputFile::Mode::kText);
    // A normal exit leaves bySignal false, so a failed replace fails the test.
    if (out == nullptr) ::_exit(3);
    out->write("half");
    out->sync();
    ::raise(SIGTERM);
  });
  EXPECT_TRUE(ending.bySignal);
  EXPECT_EQ(readFile(dir.file("B.BBS")), "last night");
  // The one entry is the old file; a leftover temporary would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace kestrel
