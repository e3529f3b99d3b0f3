/*
 * Checks the viewer both as a started program and through direct calls of runKesview. Started runs
 * set KESTREL_CONSOLE=terminal to get colours although their output is captured; direct calls use
 * a ScreenConsole, which keeps output and failure messages apart. The cases cover the three forms
 * of output and the exact messages for wrong command lines and missing files.
 */
#include "kesview/kesview.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "platform/files.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::programPath;
using testing::runProgram;
using testing::TempDir;
using testing::writeFile;

// Three box glyphs in bright green, two trailing blanks, then a second row that skips three
// columns before a red "ok".
const std::string kBulletin = "\x1b[0;1;32m\xc9\xcd\xbb\x1b[0m  \r\n\x1b[3C\x1b[31mok\x1b[0m";

TEST(KesviewTest, OffATerminalTheTextAloneOnATerminalTheColours) {
  TempDir dir;
  writeFile(dir.file("B.CLR"), kBulletin);
  const auto plain = runProgram({programPath("kesview"), "B.CLR"}, dir.path());
  EXPECT_EQ(plain.exitCode, 0);
  // The trailing blanks are dropped, while the three skipped columns come out as spaces to keep
  // "ok" in column 4.
  EXPECT_EQ(plain.output, "╔═╗\n   ok\n");
  const auto terminal =
      runProgram({programPath("kesview"), "B.CLR"}, dir.path(), "", {"KESTREL_CONSOLE=terminal"});
  EXPECT_EQ(terminal.exitCode, 0);
  // Bold with green, 1;32, becomes the single bright code 92. The skipped cells carry the default
  // colours, 37 on 40, so they form a run of their own before the red one.
  EXPECT_EQ(terminal.output, "\x1b[0;92;40m╔═╗\x1b[0m\n\x1b[0;37;40m   \x1b[0;31;40mok\x1b[0m\n");
}

// The run as main() calls it: the screen or the text to the console's
// standard output, messages to its standard error.
TEST(KesviewTest, WritesToTheStreamsOfItsConsole) {
  TempDir dir;
  writeFile(dir.file("B.CLR"), "\x1b[31mok\x1b[0m");
  ScreenConsole plain;
  EXPECT_EQ(runKesview({dir.file("B.CLR")}, plain), 0);
  EXPECT_EQ(plain.streamOutput(), "ok\n");
  ScreenConsole terminal;
  terminal.setOutputIsTerminal(true);
  EXPECT_EQ(runKesview({dir.file("B.CLR")}, terminal), 0);
  EXPECT_EQ(terminal.streamOutput(), "\x1b[0;31;40mok\x1b[0m\n");
  ScreenConsole wrong;
  EXPECT_EQ(runKesview({}, wrong), 1);
  EXPECT_EQ(wrong.streamOutput(), "");
  EXPECT_EQ(
      wrong.streamFailures(),
      "usage: kesview [--html] FILE\nkesview: no bulletin file named\nTry 'kesview --help'\n");
}

TEST(KesviewTest, HtmlGoesToStandardOutputWithTheFileNameAsTitle) {
  TempDir dir;
  writeFile(dir.file("B.CLR"), kBulletin);
  // The terminal setting is there to show that --html overrules it, and the full path to show that
  // the title keeps only its last part.
  const auto run = runProgram({programPath("kesview"), "--html", dir.file("B.CLR")}, dir.path(), "",
                              {"KESTREL_CONSOLE=terminal"});
  EXPECT_EQ(run.exitCode, 0);
  // Searching backwards from position 0 can match only at the very start of the output.
  EXPECT_EQ(run.output.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(run.output.find("<title>B.CLR</title>"), std::string::npos);
  // Bright green is colour 10, that is 2 for green plus 8 for bold, on background 0.
  EXPECT_NE(run.output.find("<span class=\"f10 b0\">╔═╗</span>"), std::string::npos);
}

TEST(KesviewTest, AFileThatCannotBeReadOrAWrongCommandLineEndsWithCode1) {
  TempDir dir;
  const std::string usage = "usage: kesview [--html] FILE\n";
  const std::string noFile = "kesview: no bulletin file named\n";
  const std::string help = "Try 'kesview --help'\n";
  // "--colour" is turned away before view() sees it, with a message that names it; "-x" gets as
  // far as view() and receives the usage.
  const struct {
    std::vector<std::string> arguments;
    std::string output;
  } wrong[] = {
      {{}, usage + noFile + help},
      {{"--html"}, usage + noFile + help},
      {{"a", "b"}, usage + help},
      {{"--html", "a", "b"}, usage + help},
      {{"--colour", "a"}, "kesview: unknown option '--colour'\n" + help},
      {{"-x"}, usage + help},
  };
  for (const auto& c : wrong) {
    std::vector<std::string> argv = {programPath("kesview")};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const auto run = runProgram(argv, dir.path());
    EXPECT_EQ(run.exitCode, 1) << argv.size();
    // run.output holds what the program writes to standard error as well, so this also proves that
    // nothing else was printed.
    EXPECT_EQ(run.output, c.output) << argv.size();
  }
  // A missing file and a missing directory both give ENOENT, so one expected text serves for both.
  for (const std::string missing : {"NOSUCH.CLR", "no/such/dir/B.CLR"}) {
    for (const std::string mode : {"", "--html"}) {
      std::vector<std::string> argv = {programPath("kesview")};
      if (!mode.empty()) argv.push_back(mode);
      argv.push_back(missing);
      const auto run = runProgram(argv, dir.path());
      EXPECT_EQ(run.exitCode, 1) << missing;
      EXPECT_EQ(run.output, "kesview: cannot read the bulletin file " + missing + "\n" +
                                "kesview: \"" + missing + "\": " + systemErrorText(ENOENT) + "\n");
    }
  }
}

}  // namespace
}  // namespace kestrel
