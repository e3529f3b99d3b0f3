/*
 * Raises signals in child processes and checks from the parent how the child ended, what its
 * actions wrote and which files are left. A child is needed because a watched signal ends the
 * process that receives it. The files lie in a TempDir of the parent, so they can still be read
 * after the child is gone.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "platform/fatal_signal.h"
#include "platform/files.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::ChildResult;
using testing::readFile;
using testing::runChild;
using testing::TempDir;
using testing::writeFile;

// A cleanup action that says it ran on standard output, which the child
// process runner collects.
void reportAction() { (void)!::write(STDOUT_FILENO, "A", 1); }

// Runs body in a child process: how the child ended, and in its output
// which cleanup actions ran.
template <typename Body>
ChildResult inChild(Body body) {
  return runChild({.body = [&] {
    body();
    return 0;
  }});
}

TEST(FatalSignal, RemovesRegisteredFilesRunsActionsAndEndsByTheSignal) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    TempDir dir;
    writeFile(dir.file("temporary"), "x");
    writeFile(dir.file("taken off"), "x");
    const ChildResult ending = inChild([&] {
      // SIGQUIT is not among the signals watched by default, so without this it would end the
      // child with the file still there.
      if (signal == SIGQUIT) watchFatalSignal(SIGQUIT);
      addCleanupPath(dir.file("temporary"));
      removeCleanup(addCleanupPath(dir.file("taken off")));
      addCleanupAction(reportAction);
      ::raise(signal);
    });
    EXPECT_EQ(ending.signal, signal) << strsignal(signal);
    EXPECT_EQ(ending.output, "A") << strsignal(signal);
    EXPECT_EQ(readFile(dir.file("temporary")), "<missing>") << strsignal(signal);
    EXPECT_EQ(readFile(dir.file("taken off")), "x") << strsignal(signal);
  }
}

TEST(FatalSignal, ASignalIgnoredAtStartStaysIgnored) {
  TempDir dir;
  writeFile(dir.file("kept"), "x");
  const ChildResult ending = inChild([&] {
    ::signal(SIGHUP, SIG_IGN);
    // The first add installs the handlers and passes over a signal that is ignored by then, so
    // SIG_IGN has to be set before it.
    addCleanupPath(dir.file("kept"));
    ::raise(SIGHUP);
  });
  EXPECT_EQ(ending.signal, 0);
  EXPECT_EQ(ending.exitCode, 0);
  EXPECT_EQ(readFile(dir.file("kept")), "x");
}

TEST(FatalSignal, AReplacementInProgressLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  writeFile(dir.file("B.BBS"), "last night");
  const ChildResult ending = inChild([&] {
    auto replaced = OutputFile::replace(dir.file("B.BBS"), OutputFile::Mode::kText);
    if (!replaced.isOk()) ::_exit(3);
    std::unique_ptr<OutputFile>& out = *replaced;
    out->write("half");
    out->sync();
    ::raise(SIGTERM);
  });
  EXPECT_EQ(ending.signal, SIGTERM);
  EXPECT_EQ(readFile(dir.file("B.BBS")), "last night");
  // The one entry is B.BBS itself; a temporary file left behind would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace kestrel
