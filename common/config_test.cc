/*
 * Checks how a configuration file becomes numbered values, and how a small "none" is turned into
 * the value that switches a file off. The reading tests write files into a temporary directory and
 * read them back, mostly checking a value after the interesting line too, because a miscounted
 * line would shift everything behind it.
 */
#include "common/config.h"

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
  // The blanks around the name must survive, and both line ends must give the same values.
  writeFile(dir.file("a.cfg"), sixteenLines(" My BBS "));
  writeFile(dir.file("b.cfg"), sixteenLines(" My BBS ", "\n"));
  for (const char* name : {"a.cfg", "b.cfg"}) {
    Configuration c;
    ASSERT_TRUE(readConfiguration(dir.file(name), kKestrelBbsNameLimit, c));
    EXPECT_EQ(c.value(1), " My BBS ") << name;
    EXPECT_EQ(c.value(2), "LINE2") << name;
    EXPECT_EQ(c.value(16), "LINE16") << name;
  }
}

TEST(ReadConfiguration, CutsALongLineWithoutShiftingTheRest) {
  TempDir dir;
  writeFile(dir.file("k.cfg"), sixteenLines(std::string(40, 'B')));
  Configuration kestrel;
  ASSERT_TRUE(readConfiguration(dir.file("k.cfg"), kKestrelBbsNameLimit, kestrel));
  EXPECT_EQ(kestrel.value(1), std::string(30, 'B'));
  EXPECT_EQ(kestrel.value(2), "LINE2");

  writeFile(dir.file("p.cfg"), sixteenLines("N") + std::string(300, 'p') + "\r\n");
  Configuration other;
  ASSERT_TRUE(readConfiguration(dir.file("p.cfg"), kConfigurationValueLimit, other));
  EXPECT_EQ(other.value(16), "LINE16");
}

TEST(ReadConfiguration, ShortFilesLeaveValuesEmptyAndTheLastLineIsWhole) {
  TempDir dir;
  // The last line has no line end and must still be read whole.
  writeFile(dir.file("short.cfg"), "Name\r\nC:\\SF\\DISPLAY\\BULLET5.BBS");
  Configuration c;
  ASSERT_TRUE(readConfiguration(dir.file("short.cfg"), kKestrelBbsNameLimit, c));
  EXPECT_EQ(c.value(2), "C:\\SF\\DISPLAY\\BULLET5.BBS");
  EXPECT_EQ(c.value(3), "");
  EXPECT_FALSE(readConfiguration(dir.file("missing.cfg"), kKestrelBbsNameLimit, c));
}

TEST(ApplyLowerCaseNone, ChangesOnlyExactSmallNoneOfLinesTwoToThirteen) {
  Configuration c;
  c.value(1) = "none";
  c.value(2) = "none";
  c.value(7) = "None";
  c.value(13) = "none";
  c.value(14) = "none";
  c.value(15) = "none";
  c.value(3) = "none ";
  applyLowerCaseNone(c);
  EXPECT_EQ(c.value(1), "none");
  EXPECT_TRUE(isNone(c.value(2)));
  EXPECT_EQ(c.value(7), "None");
  EXPECT_TRUE(isNone(c.value(13)));
  EXPECT_EQ(c.value(14), "none");
  EXPECT_EQ(c.value(15), "none");
  EXPECT_FALSE(isNone(c.value(3)));
}

}  // namespace
}  // namespace kestrel
