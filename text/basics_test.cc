// Tests of the small shared helpers: text formatting, decimal conversion,
// centring, code page 437 literals, saturating counts.
#include <gtest/gtest.h>

#include "text/centred.h"
#include "text/cp437.h"
#include "text/decimal.h"
#include "text/saturating.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

TEST(FormatText, FormatsAsPrintf) {
  EXPECT_EQ(formatText("%-5d", -2), "-2   ");
  // The width is a minimum: six digits in a field of five are not cut.
  EXPECT_EQ(formatText("%-5d", 123456), "123456");
  EXPECT_EQ(formatText("%12s", "A.ZIP"), "       A.ZIP");
  EXPECT_EQ(formatText("%13d", 7), "            7");
  // A thousand characters do not fit formatText's 256-byte buffer, so this takes its second
  // formatting pass.
  EXPECT_EQ(formatText("%s", std::string(1000, 'y').c_str()), std::string(1000, 'y'));
}

TEST(Saturating, StopsAtTheEndsOfTheType) {
  static const struct {
    int64_t start;
    int64_t change;
    int32_t wide;
    int16_t narrow;
  } cases[] = {
      {0, 1, 1, 1},
      {32766, 1, 32767, 32767},
      {32767, 1, 32768, 32767},
      {-32768, -1, -32769, -32768},
      {2147483646, 1, 2147483647, 32767},
      {2147483647, 1, 2147483647, 32767},
      {2147483647, -2147483647, 0, -32768},
      {-2147483647 - 1, -1, -2147483647 - 1, -32768},
      {5, -7, -2, -2},
  };
  // The start is clamped to each type before the change is added, so the two columns can part. For
  // 2147483647 and -2147483647 the wide count ends at 0, while the narrow one starts from 32767
  // and stops at -32768.
  for (const auto& c : cases) {
    int32_t wide = clampTo<int32_t>(c.start);
    addSaturating(wide, c.change);
    EXPECT_EQ(wide, c.wide) << c.start << " + " << c.change;
    int16_t narrow = clampTo<int16_t>(c.start);
    addSaturating(narrow, c.change);
    EXPECT_EQ(narrow, c.narrow) << c.start << " + " << c.change << " in 16 bits";
  }
}

TEST(Saturating, CountOneHoldsAtTheLargestValue) {
  int16_t narrow = 32766;
  countOne(narrow);
  EXPECT_EQ(narrow, 32767);
  countOne(narrow);
  EXPECT_EQ(narrow, 32767);
  int32_t wide = 2147483646;
  countOne(wide);
  countOne(wide);
  EXPECT_EQ(wide, 2147483647);
  // Below zero it counts upwards like any other value; only the largest value holds it.
  int32_t negative = -2;
  countOne(negative);
  EXPECT_EQ(negative, -1);
}

// Only blanks are skipped, so a tab gives 0, and digits must follow the sign at once, so "- 5"
// does too. The twenty nines stop growing at 9999999999, the first value past the limit, and are
// then clamped to 2147483647.
TEST(DecimalValue, ConvertsLikeTheHostsCallerNumbers) {
  static const struct {
    const char* text;
    int32_t value;
  } cases[] = {
      {"1234", 1234},
      {"  42abc", 42},
      {"-7", -7},
      {"+9", 9},
      {"", 0},
      {"abc", 0},
      {"- 5", 0},
      {"12 34", 12},
      {"\t5", 0},
      {"99999999999999999999", 2147483647},
      {"-99999999999", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(decimalValue(c.text), c.value) << c.text;
}

TEST(CentreText, PutsTheOddBlankLeft) {
  // Five blanks are spare: 5 / 2 = 2 go right and the other 3 left.
  EXPECT_EQ(centreText(std::string(20, 'n'), 25), "   " + std::string(20, 'n') + "  ");
  // With one spare blank, 1 / 2 = 0 go right, so it stands on the left.
  EXPECT_EQ(centreText(std::string(24, 'n'), 25), " " + std::string(24, 'n'));
  EXPECT_EQ(centreText(std::string(25, 'n'), 25), std::string(25, 'n'));
  EXPECT_EQ(centreText(std::string(28, 'n'), 25), std::string(28, 'n'));
  EXPECT_EQ(centreText("", 42), std::string(42, ' '));
}

TEST(Cp437, TurnsBoxGlyphsIntoTheirBytes) {
  EXPECT_EQ(cp437("═║│╔╗╚╝╠╣╦╩╒╕╘╛╤╧╞╡╪─╓╖╙╜╟╢"),
            "\xCD\xBA\xB3\xC9\xBB\xC8\xBC\xCC\xB9\xCB\xCA\xD5\xB8\xD4\xBE\xD1\xCF\xC6\xB5\xD8"
            "\xC4\xD6\xB7\xD3\xBD\xC7\xB6");
  // Bytes below 0x80, control bytes included, pass through unchanged.
  EXPECT_EQ(cp437("\x1b[0m A\x02\x10"), "\x1b[0m A\x02\x10");
  // The round trip also shows that no glyph stands twice in the table: cp437 takes the first
  // match, so a repeated glyph would come back as the lower byte.
  for (int b = 128; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    EXPECT_EQ(cp437(cp437GlyphUtf8(static_cast<unsigned char>(b))), std::string(1, byte)) << b;
  }
}

}  // namespace
}  // namespace kestrel
