/*
 * Checks the reading of configuration files written to a temporary directory, and the change of
 * "none" on a Configuration filled in memory. The files vary in their line ends, the length of a
 * line and the number of lines, and the values are then looked up by ConfigLine.
 */
#include "board/config.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::TempDir;
using testing::writeFile;

// Each line after the first holds its own number, so a value that has moved shows which line it
// came from.
std::string sixteenLines(const std::string& first, const char* end = "\r\n") {
  std::string text = first + end;
  for (int n = 2; n <= 16; ++n) text += "LINE" + std::to_string(n) + end;
  return text;
}

TEST(ReadConfiguration, TakesEachLineLessItsEnd) {
  TempDir dir;
  writeFile(dir.file("a.cfg"), sixteenLines(" My BBS "));
  // The same text with bare "\n" ends has to give the same values, with the blanks around the name
  // kept.
  writeFile(dir.file("b.cfg"), sixteenLines(" My BBS ", "\n"));
  for (const char* name : {"a.cfg", "b.cfg"}) {
    const Result<Configuration> c = readConfigurationFile(dir.file(name), kKestrelBbsNameLimit);
    ASSERT_TRUE(c.isOk());
    EXPECT_EQ(c->value(ConfigLine::kBbsName), " My BBS ") << name;
    EXPECT_EQ(c->value(ConfigLine::kCallerLog), "LINE2") << name;
    EXPECT_EQ(c->value(ConfigLine::kLastCallersPlain), "LINE16") << name;
  }
}

TEST(ReadConfiguration, CutsALongLineWithoutShiftingTheRest) {
  TempDir dir;
  writeFile(dir.file("k.cfg"), sixteenLines(std::string(40, 'B')));
  const Result<Configuration> kestrel =
      readConfigurationFile(dir.file("k.cfg"), kKestrelBbsNameLimit);
  ASSERT_TRUE(kestrel.isOk());
  EXPECT_EQ(kestrel->value(ConfigLine::kBbsName), std::string(30, 'B'));
  EXPECT_EQ(kestrel->value(ConfigLine::kCallerLog), "LINE2");

  writeFile(dir.file("p.cfg"), sixteenLines("N") + std::string(300, 'p') + "\r\n");
  const Result<Configuration> other =
      readConfigurationFile(dir.file("p.cfg"), kConfigurationValueLimit);
  ASSERT_TRUE(other.isOk());
  EXPECT_EQ(other->value(ConfigLine::kLastCallersPlain), "LINE16");
}

TEST(ReadConfiguration, ShortFilesLeaveValuesEmptyAndTheLastLineIsWhole) {
  TempDir dir;
  writeFile(dir.file("short.cfg"), "Name\r\nC:\\SF\\DISPLAY\\BULLET5.BBS");
  const Result<Configuration> c =
      readConfigurationFile(dir.file("short.cfg"), kKestrelBbsNameLimit);
  ASSERT_TRUE(c.isOk());
  EXPECT_EQ(c->value(ConfigLine::kCallerLog), "C:\\SF\\DISPLAY\\BULLET5.BBS");
  EXPECT_EQ(c->value(ConfigLine::kUploadsAnsi), "");
  const Result<Configuration> missing =
      readConfigurationFile(dir.file("missing.cfg"), kKestrelBbsNameLimit);
  EXPECT_TRUE(missing.status().is(Status::Kind::kOpenFailure));
}

TEST(ApplyLowerCaseNone, ChangesOnlyExactSmallNoneOfLinesTwoToThirteen) {
  Configuration c;
  c.value(ConfigLine::kBbsName) = "none";
  c.value(ConfigLine::kCallerLog) = "none";
  c.value(ConfigLine::kStatisticsAnsi) = "None";
  c.value(ConfigLine::kNetMailPlain) = "none";
  c.value(ConfigLine::kUserFile) = "none";
  c.value(ConfigLine::kLastCallersAnsi) = "none";
  c.value(ConfigLine::kUploadsAnsi) = "none ";
  applyLowerCaseNone(c);
  EXPECT_EQ(c.value(ConfigLine::kBbsName), "none");
  EXPECT_TRUE(isNone(c.value(ConfigLine::kCallerLog)));
  EXPECT_EQ(c.value(ConfigLine::kStatisticsAnsi), "None");
  EXPECT_TRUE(isNone(c.value(ConfigLine::kNetMailPlain)));
  EXPECT_EQ(c.value(ConfigLine::kUserFile), "none");
  EXPECT_EQ(c.value(ConfigLine::kLastCallersAnsi), "none");
  EXPECT_FALSE(isNone(c.value(ConfigLine::kUploadsAnsi)));
}

}  // namespace
}  // namespace kestrel
