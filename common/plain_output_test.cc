// The programs off a terminal, as cron runs them: failure messages on
// standard error, progress on standard output, each a line of its own, in
// UTF-8 unless the locale's character set is code page 437.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
            "Command Line Incorrect! ....ABORTING....\nExample: KESTREL KESTREL.CFG S\n");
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

}  // namespace
}  // namespace kestrel
