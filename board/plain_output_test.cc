// The programs off a terminal, as cron runs them: failure messages on
// standard error, progress on standard output, each a line of its own, in
// UTF-8 unless the locale's character set is code page 437.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/host_user_fixture.h"
#include "testing/program_streams.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::programPath;
using testing::runProgramStreams;
using testing::TempDir;

// No locale at all, whatever the test runner's own environment holds.
const std::vector<std::string> kNoLocale = {"LC_ALL=", "LC_CTYPE=", "LANG="};

TEST(PlainOutput, CommandLineErrorGoesToStandardErrorAndTheTitleToStandardOutput) {
  TempDir dir;
  const auto run =
      runProgramStreams({programPath("kestrel"), "KESTREL.CFG"}, dir.path(), kNoLocale);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.standardError,
            "Command Line Incorrect! ....ABORTING....\nExample: KESTREL KESTREL.CFG S\n"
            "Try 'kestrel --help'\n");
  EXPECT_NE(run.standardOutput.find("Orv Software Presents!\n"), std::string::npos);
  EXPECT_EQ(run.standardOutput.find("ABORTING"), std::string::npos);
  EXPECT_EQ(run.standardOutput.back(), '\n');
}

TEST(PlainOutput, BoxGlyphsAreUtf8UnlessTheLocaleIsCodePage437) {
  std::string utf8Rule;
  for (int i = 0; i < 38; ++i) utf8Rule += "─";
  const std::string cp437Rule(38, '\xC4');
  static const struct {
    std::vector<std::string> environment;
    bool utf8;
  } cases[] = {
      {kNoLocale, true},
      {{"LC_ALL=", "LC_CTYPE=", "LANG=C"}, true},
      {{"LC_ALL=C.UTF-8"}, true},
      {{"LC_ALL=en_US.CP437"}, false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // A name over 150 characters: kessetup shows its title and the name
    // check, and writes nothing.
    const auto run = runProgramStreams({programPath("kessetup"), std::string(151, 'n')}, dir.path(),
                                       c.environment);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.standardOutput.find("\n" + (c.utf8 ? utf8Rule : cp437Rule) + "\n"),
              std::string::npos)
        << c.environment.back();
    EXPECT_EQ(run.standardError, "Configuration File Name To Long (>150)... Aborting!\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

// Every kind of failure of every program, off a terminal: the message (and
// its reason) on standard error, each line with its end; standard output
// holds progress only.
TEST(PlainOutput, EveryFailureMessageGoesToStandardErrorAndNoneToStandardOutput) {
  static const struct {
    const char* name;
    std::vector<std::string> argv;  // argv[0] a program of the suite
    std::string expected;           // the start of standard error
  } cases[] = {
      {"configuration missing",
       {"kestrel", "NO.CFG", "S"},
       "Error Opening NO.CFG file for Input ...... Aborting!\nNo such file or directory\n"},
      {"bulletin directory missing",
       {"kestrel", "OUT.CFG", "S"},
       "Error Opening gone/UP.ANS file for Output ...... Aborting!\n"},
      {"bulletin cut short",
       {"kestrel", "FULL.CFG", "S"},
       "Error Writing /dev/full file for Output ...... Incomplete!\n"},
      {"kesrecnt without its user file",
       {"kesrecnt", "USERS.CFG"},
       "Error Opening NOUSERS.DAT file for Input ...... Aborting!\n"},
      {"kesfresh without its user file",
       {"kesfresh", "USERS.CFG"},
       "Error Opening NOUSERS.DAT file for Input ...... Aborting!\n"},
      {"kessetup into a missing directory",
       {"kessetup", "gone/K.CFG"},
       "Error Opening gone/K.CFG for Output...Aborting!\n"},
      {"kesorder without its tally",
       {"kesorder", "none.dat"},
       "Unable to access file none.dat........terminating\n"},
      {"kesview without its bulletin",
       {"kesview", "none.ans"},
       "kesview: cannot read the bulletin file none.ans\n"},
  };
  // Every line switched off but those given.
  const auto configuration = [](const std::vector<std::pair<int, std::string>>& given) {
    std::vector<std::pair<int, std::string>> lines;
    for (int n = 2; n <= 16; ++n) {
      std::string value = "NONE";
      for (const auto& line : given) {
        if (line.first == n) value = line.second;
      }
      lines.emplace_back(n, value);
    }
    return testing::configurationText(lines);
  };
  TempDir dir;
  testing::writeFile(dir.file("OUT.CFG"), configuration({{2, "LOG"}, {3, "gone/UP.ANS"}}));
  testing::writeFile(dir.file("FULL.CFG"), configuration({{2, "LOG"}, {8, "/dev/full"}}));
  testing::writeFile(dir.file("USERS.CFG"),
                     configuration({{5, "N.ANS"}, {14, "NOUSERS.DAT"}, {15, "L.ANS"}}));
  testing::writeFile(dir.file("LOG"), "**** log opened on 01-04-93 ****\r\n");
  for (const auto& c : cases) {
    std::vector<std::string> argv = c.argv;
    argv[0] = programPath(argv[0]);
    const auto run = runProgramStreams(argv, dir.path(), kNoLocale);
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_EQ(run.standardError.rfind(c.expected, 0), 0u) << c.name << ":\n" << run.standardError;
    EXPECT_EQ(run.standardError.back(), '\n') << c.name;
    for (const char* failure : {"Error", "Abort", "Unable", "cannot", "Incomplete"}) {
      EXPECT_EQ(run.standardOutput.find(failure), std::string::npos) << c.name << ":\n"
                                                                     << run.standardOutput;
    }
    if (!run.standardOutput.empty()) {
      EXPECT_EQ(run.standardOutput.back(), '\n') << c.name;
    }
  }
}

}  // namespace
}  // namespace kestrel
