// Tests of the small shared helpers: text formatting, decimal conversion,
// centring, code page 437 literals.
#include <gtest/gtest.h>

#include "common/centred.h"
#include "common/cp437.h"
#include "common/decimal.h"
#include "common/text_format.h"

namespace kestrel {
namespace {

// A width is a minimum: six digits in %-5d come out whole. The 1000 characters check that long
// results are not cut.
TEST(FormatText, FormatsAsPrintf) {
  EXPECT_EQ(formatText("%-5d", -2), "-2   ");
  EXPECT_EQ(formatText("%-5d", 123456), "123456");
  EXPECT_EQ(formatText("%12s", "A.ZIP"), "       A.ZIP");
  EXPECT_EQ(formatText("%13d", 7), "            7");
  EXPECT_EQ(formatText("%s", std::string(1000, 'y').c_str()), std::string(1000, 'y'));
}

// Leading blanks are skipped but a tab is not, a sign counts only directly before a digit, and
// reading stops at the first other character. Values out of range become the nearest int32_t
// limit.
TEST(DecimalValue, ConvertsLikeTheHostsCallerNumbers) {
  static const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"1234", 1234}, {"  42abc", 42}, {"-7", -7},       {"+9", 9},
      {"", 0},        {"abc", 0},      {"- 5", 0},       {"12 34", 12},
      {"\t5", 0},     {"99999999999999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(decimalValue(c.text), c.value) << c.text;
}

// Of 25 - 20 = 5 spare columns 3 go left and 2 right. Text as wide as the field or wider comes
// back unchanged.
TEST(CentreText, PutsTheOddBlankLeft) {
  EXPECT_EQ(centreText(std::string(20, 'n'), 25), "   " + std::string(20, 'n') + "  ");
  EXPECT_EQ(centreText(std::string(24, 'n'), 25), " " + std::string(24, 'n'));
  EXPECT_EQ(centreText(std::string(25, 'n'), 25), std::string(25, 'n'));
  EXPECT_EQ(centreText(std::string(28, 'n'), 25), std::string(28, 'n'));
  EXPECT_EQ(centreText("", 42), std::string(42, ' '));
}

TEST(Cp437, TurnsBoxGlyphsIntoTheirBytes) {
  EXPECT_EQ(cp437("═║│╔╗╚╝╠╣╦╩╒╕╘╛╤╧╞╡╪─╓╖╙╜╟╢"),
            "\xCD\xBA\xB3\xC9\xBB\xC8\xBC\xCC\xB9\xCB\xCA\xD5\xB8\xD4\xBE\xD1\xCF\xC6\xB5\xD8"
            "\xC4\xD6\xB7\xD3\xBD\xC7\xB6");
  // Bytes below 128, control bytes included, pass through, so escape sequences can stand in the
  // same literal as box glyphs.
  EXPECT_EQ(cp437("\x1b[0m A\x02\x10"), "\x1b[0m A\x02\x10");
  // Checks that the upper half survives the way to UTF-8 and back. The counter is an int because
  // an unsigned char could never reach 256.
  for (int b = 128; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    EXPECT_EQ(cp437(cp437GlyphUtf8(static_cast<unsigned char>(b))), std::string(1, byte)) << b;
  }
}

}  // namespace
}  // namespace kestrel
