// The child-process runner that every program test goes through: what it
// gives the child, and that a child which hangs or leaves programs behind
// cannot hang the test.
#include "testing/child_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <filesystem>

#include "testing/test_support.h"

namespace kestrel::testing {
namespace {

// The script travels as one argument, so quoting, pipes and "&" in it are the shell's work.
ChildOptions shell(const std::string& script) { return {.argv = {"/bin/sh", "-c", script}}; }

// KESTREL_CONSOLE is set in the test's own environment first: "unset" from the child then shows
// that the runner took it out, not that it was absent anyway.
TEST(ChildProcess, GivesInputAndEnvironmentWithoutTheConsoleChoice) {
  ::setenv("KESTREL_CONSOLE", "plain", 1);
  // cat finishes before echo writes, so the input comes back ahead of the line from standard
  // error. "${KESTREL_CONSOLE-unset}" gives "unset" for a missing variable but nothing for an
  // empty one.
  ChildOptions options = shell("cat; echo \"|$A|${KESTREL_CONSOLE-unset}|$(pwd)\" >&2");
  TempDir dir;
  options.input = std::string(200000, 'i');  // more than a pipe holds
  // Two assignments to one name: the later one wins, so the child prints "two".
  options.environment = {"A=one", "A=two"};
  options.directory = dir.path();
  const ChildResult run = runChild(options);
  ::unsetenv("KESTREL_CONSOLE");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, std::string(200000, 'i') + "|two|unset|" +
                            std::filesystem::canonical(dir.path()).string() + "\n");
}

TEST(ChildProcess, KeepsStandardErrorApartWhenAsked) {
  ChildOptions options = shell("echo out; echo err >&2; echo more");
  // The lines keep this order only while both streams share one channel; two pipes would lose it.
  EXPECT_EQ(runChild(options).output, "out\nerr\nmore\n");
  options.separateError = true;
  const ChildResult apart = runChild(options);
  EXPECT_EQ(apart.output, "out\nmore\n");
  EXPECT_EQ(apart.error, "err\n");
}

TEST(ChildProcess, ATimeOutEndsTheChildAndWhatItStarted) {
  // The background sleep inherits the shell's output, and wait keeps the shell alive, so the time
  // limit finds both running.
  ChildOptions options = shell("sleep 60 & echo started; wait");
  options.timeoutSeconds = 0.5;
  const double started = monotonicSeconds();
  const ChildResult run = runChild(options);
  EXPECT_TRUE(run.timedOut);
  EXPECT_EQ(run.signal, SIGKILL);
  EXPECT_EQ(run.output, "started\n");
  // Had the sleep survived, holding the output pipe, this would be 60 s.
  EXPECT_LT(monotonicSeconds() - started, 30);
}

TEST(ChildProcess, AFileSizeLimitMakesLongerWritesFail) {
  TempDir dir;
  // echo runs after head has failed and ends the shell with 0, so the failure shows only in the
  // printed status.
  ChildOptions options = shell("head -c 5000 /dev/zero > big; echo $?");
  options.directory = dir.path();
  options.fileSizeLimit = 1000;
  const ChildResult run = runChild(options);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output, "0\n");
  EXPECT_EQ(std::filesystem::file_size(dir.file("big")), 1000u);
}

TEST(ChildProcess, RunsABodyOfTheTestAndTellsHowItEnded) {
  const ChildResult exited = runChild({.body = [] {
    std::fputs("from the body", stdout);
    // Output to a pipe waits in the stdio buffer; the flush sends it without relying on how the
    // child ends.
    std::fflush(stdout);
    return 7;
  }});
  EXPECT_EQ(exited.exitCode, 7);
  EXPECT_EQ(exited.output, "from the body");
  const ChildResult killed = runChild({.body = [] {
    ::raise(SIGTERM);
    return 0;
  }});
  EXPECT_EQ(killed.exitCode, -1);
  EXPECT_EQ(killed.signal, SIGTERM);
}

TEST(ChildProcess, OnATerminalTypesKeysOnlyInRawMode) {
  // The keys wait for raw mode: a canonical-mode read would see "ab\r".
  ChildOptions options = shell(
      "test -t 0 && test -t 1 && echo terminal; stty raw -echo; head -c 3 | od -An -c; "
      "stty sane");
  options.onTerminal = true;
  // Three keys in five bytes: "a", "\x1b[D" and "b". head takes the first three bytes, so od
  // prints a, 033 and [.
  options.input = "a\x1b[Db";
  options.timeoutSeconds = 20;
  const ChildResult run = runChild(options);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("terminal"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("a 033   ["), std::string::npos) << run.output;
  EXPECT_TRUE(run.modeRestored);
}

TEST(ChildProcess, SplitsKeysAsATerminalSendsThem) {
  EXPECT_EQ(splitKeys("a\x1b[D\x1bOD\x1b[15~\xc3\xa9\r"),
            (std::vector<std::string>{"a", "\x1b[D", "\x1bOD", "\x1b[15~", "\xc3\xa9", "\r"}));
}

}  // namespace
}  // namespace kestrel::testing
