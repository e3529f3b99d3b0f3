/*
 * Pins the text that comes from filling printf-like literals with numbers and texts. Brackets
 * around many of the fields make padding visible in the comparison. fillFields returns a new
 * string, appendFields adds to a given one, and a FieldsLiteral is built once and then applied to
 * row after row, which must give the same bytes as appendFields. A literal that does not match its
 * values must end the process.
 */
#include "bulletins/bulletin_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kestrel {
namespace {

// A width is a minimum, so 1234567 in "%-5d" keeps its seven digits. Zero padding counts the sign
// within the width: -5 in "%04d" gives "-005", four characters in all.
TEST(BulletinFields, NumbersAsTheBulletinConversionsPrintThem) {
  // This value has no positive counterpart in int32_t, so a conversion that simply negated it
  // before printing its digits would overflow.
  const int32_t kMin = std::numeric_limits<int32_t>::min();
  static const struct {
    const char* literal;
    int32_t value;
    const char* out;
  } cases[] = {
      {"[%-5d]", 0, "[0    ]"},
      {"[%-5d]", -2, "[-2   ]"},
      {"[%-5d]", 12345, "[12345]"},
      {"[%-5d]", 1234567, "[1234567]"},
      {"[%5d]", 42, "[   42]"},
      {"[%5d]", -32768, "[-32768]"},
      {"[%13d]", 7, "[            7]"},
      {"[%6d]", 123456, "[123456]"},
      {"[%02d]", 5, "[05]"},
      {"[%02d]", 12, "[12]"},
      {"[%04d]", -5, "[-005]"},
      {"[%d]", kMin, "[-2147483648]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fillFields(c.literal, {c.value}), c.out) << c.literal << " " << c.value;
}

// Blanks go before the text, or after it with "-". A text longer than its width is not cut: "ABC"
// in "%-2s" stays three characters.
TEST(BulletinFields, TextsPaddedOrWrittenWhole) {
  static const struct {
    const char* literal;
    const char* value;
    const char* out;
  } cases[] = {
      {"[%12s]", "GAME.ZIP", "[    GAME.ZIP]"},
      {"[%12s]", "ABCDEFGHI.ZIP", "[ABCDEFGHI.ZIP]"},
      {"[%-6s]", "AB", "[AB    ]"},
      {"[%-2s]", "ABC", "[ABC]"},
      {"[%s]", "", "[]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fillFields(c.literal, {c.value}), c.out) << c.literal << " " << c.value;
  EXPECT_EQ(fillFields("%s to %s: %d", {"01-01-93", "01-31-93", 3}), "01-01-93 to 01-31-93: 3");
}

// A "%s" takes its text as a C string: up to its first zero byte, so a
// date holding one is shorter and its field is filled to its width.
TEST(BulletinFields, ATextEndsAtItsFirstZeroByte) {
  // The literal is split because "\0" followed by "5" would be read as a single octal escape. The
  // explicit length carries the zero byte into the string, where a plain C string would stop.
  const std::string date(
      "01-0\0"
      "5-93",
      8);
  EXPECT_EQ(fillFields("thru %s.", {date}), "thru 01-0.");
  EXPECT_EQ(fillFields("[%8s]", {date}), "[    01-0]");
  // A text that starts with a zero byte counts as empty, so the whole width is blanks.
  EXPECT_EQ(fillFields("[%-8s]", {std::string(1, '\0')}), "[        ]");
  // Configured text keeps its control bytes, but the zero byte still ends it.
  EXPECT_EQ(fillFields("[%s]", {Field::asConfigured(date)}), "[01-0]");
}

TEST(BulletinFields, CallerTextHasItsControlBytesBlankedAndConfiguredTextStands) {
  // Eight bytes, so a width of 10 adds two blanks whether or not the control bytes are blanked.
  const std::string hostile = "\x1b[2J\x01\x1f\x7f\xB3";
  EXPECT_EQ(fillFields("[%-10s]", {hostile}), "[ [2J   \xB3  ]");
  EXPECT_EQ(fillFields("[%-10s]", {Field::asConfigured(hostile)}), "[" + hostile + "  ]");
  // The literal's own control bytes are never touched.
  EXPECT_EQ(fillFields("\x02\x1b[1m%s\x10", {"\x1b"}), "\x02\x1b[1m \x10");
}

TEST(BulletinFields, AppendsAfterWhatIsThere) {
  std::string out = "row:";
  appendFields(out, "%3d|%s", {7, "x"});
  // A literal without conversions takes an empty list of values.
  appendFields(out, " end", {});
  EXPECT_EQ(out, "row:  7|x end");
}

// A literal taken apart once fills as appendFields does, row after row.
TEST(BulletinFields, APreparedLiteralFillsAsAppendFieldsDoes) {
  const std::string zeroInside("AB\0CD", 5);
  const std::string wide(20, 'x');
  static const char* const kLiteral = "|%-6s|%5d|%04d|%12s|%s|%-3d|";
  const FieldsLiteral prepared(kLiteral);
  const std::vector<std::vector<Field>> rows = {
      {"GAME.ZIP", 7, -5, "\x1b[2J\x7f", zeroInside, 0},
      {"", std::numeric_limits<int32_t>::min(), 12345, wide, Field::asConfigured("\x1b"), 1234},
  };
  std::string once = "kept:";
  std::string prepare = once;
  for (const std::vector<Field>& row : rows) {
    appendFields(once, kLiteral, row);
    prepared.appendTo(prepare, row);
  }
  // Equality alone would also hold if both ways were wrong alike, so the exact bytes are checked
  // next. There the five bytes "\x1b[2J\x7f" become " [2J " and take seven blanks in front to fill
  // "%12s".
  EXPECT_EQ(prepare, once);
  EXPECT_EQ(once,
            "kept:|GAME.ZIP|    7|-005|        [2J |AB|0  |"
            "|      |-2147483648|12345|xxxxxxxxxxxxxxxxxxxx|\x1b|1234|");
}

// Covers a text for "%d", a number for "%s", too few and too many values, an unknown conversion
// and zero padding of a text. The empty pattern accepts whatever message the dying process prints.
TEST(BulletinFieldsDeathTest, ALiteralThatDoesNotFitItsValuesAborts) {
  EXPECT_DEATH(fillFields("%d", {"text"}), "");
  EXPECT_DEATH(fillFields("%s", {1}), "");
  EXPECT_DEATH(fillFields("%s %s", {"one"}), "");
  EXPECT_DEATH(fillFields("%s", {"one", "two"}), "");
  EXPECT_DEATH(fillFields("%x", {1}), "");
  EXPECT_DEATH(fillFields("%05s", {"a"}), "");
}

}  // namespace
}  // namespace kestrel
