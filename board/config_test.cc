#include "board/config.h"

#include <gtest/gtest.h>

#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::TempDir;
using testing::writeFile;

std::string sixteenLines(const std::string& first, const char* end = "\r\n") {
  std::string text = first + end;
  for (int n = 2; n <= 16; ++n) text += "LINE" + std::to_string(n) + end;
  return text;
}

TEST(ReadConfiguration, TakesEachLineLessItsEnd) {
  TempDir dir;
  writeFile(dir.file("a.cfg"), sixteenLines(" My BBS "));
  writeFile(dir.file("b.cfg"), sixteenLines(" My BBS ", "\n"));
  for (const char* name : {"a.cfg", "b.cfg"}) {
    Configuration c;
    ASSERT_TRUE(readConfiguration(dir.file(name), kKestrelBbsNameLimit, c));
    EXPECT_EQ(c.value(ConfigLine::kBbsName), " My BBS ") << name;
    EXPECT_EQ(c.value(ConfigLine::kCallerLog), "LINE2") << name;
    EXPECT_EQ(c.value(ConfigLine::kLastCallersPlain), "LINE16") << name;
  }
}

TEST(ReadConfiguration, CutsALongLineWithoutShiftingTheRest) {
  TempDir dir;
  writeFile(dir.file("k.cfg"), sixteenLines(std::string(40, 'B')));
  Configuration kestrel;
  ASSERT_TRUE(readConfiguration(dir.file("k.cfg"), kKestrelBbsNameLimit, kestrel));
  EXPECT_EQ(kestrel.value(ConfigLine::kBbsName), std::string(30, 'B'));
  EXPECT_EQ(kestrel.value(ConfigLine::kCallerLog), "LINE2");

  writeFile(dir.file("p.cfg"), sixteenLines("N") + std::string(300, 'p') + "\r\n");
  Configuration other;
  ASSERT_TRUE(readConfiguration(dir.file("p.cfg"), kConfigurationValueLimit, other));
  EXPECT_EQ(other.value(ConfigLine::kLastCallersPlain), "LINE16");
}

TEST(ReadConfiguration, ShortFilesLeaveValuesEmptyAndTheLastLineIsWhole) {
  TempDir dir;
  writeFile(dir.file("short.cfg"), "Name\r\nC:\\SF\\DISPLAY\\BULLET5.BBS");
  Configuration c;
  ASSERT_TRUE(readConfiguration(dir.file("short.cfg"), kKestrelBbsNameLimit, c));
  EXPECT_EQ(c.value(ConfigLine::kCallerLog), "C:\\SF\\DISPLAY\\BULLET5.BBS");
  EXPECT_EQ(c.value(ConfigLine::kUploadsAnsi), "");
  EXPECT_FALSE(readConfiguration(dir.file("missing.cfg"), kKestrelBbsNameLimit, c));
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
