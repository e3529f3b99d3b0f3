/*
 * Checks the bulletin layout from bytes to finished screen, through helpers that lay a bulletin
 * out and give back its rows, cells or terminal text. Tables of named cases cover text and cursor
 * rules, then the colours of single cells. Two further tests cover a screen of 60 rows and the
 * exact bytes written for a terminal.
 */
#include "render/bulletin_interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/screen_rows.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

using testing::layOut;
using testing::plainScreenText;
using testing::terminalScreenText;

// Gives every row its line end, so an empty list is an empty string while one empty row is a
// single line end; the two cannot be confused.
std::string rows(const std::vector<std::string>& texts) {
  std::string out;
  for (const auto& text : texts) out += text + "\n";
  return out;
}

struct TextCase {
  const char* name;
  std::string bulletin;
  std::vector<std::string> expectedRows;  // UTF-8, trailing blanks trimmed
};

TEST(BulletinInterpreterTest, PutsTheTextWhereATerminalWould) {
  const std::string eighty(80, 'a');
  // Some literals are split because a hex escape takes every hex digit after it: \x0c followed
  // directly by b would read as one number. In the case that stops at column 80, x lands in column
  // 80, the next move stays there and cancels the wrap, and y overwrites x, leaving 79 blanks and
  // y. In the cancelled wrap, one step back from column 80 puts X in column 79 and keeps the last
  // a.
  const std::vector<TextCase> cases = {
      {"text", "abc", {"abc"}},
      {"CR LF", "ab\r\ncd", {"ab", "cd"}},
      {"LF alone", "ab\ncd", {"ab", "cd"}},
      {"lone CR returns to column 1", "abc\rX", {"Xbc"}},
      {"empty line between", "a\r\n\r\nb", {"a", "", "b"}},
      {"final line end adds no row", "a\r\n", {"a"}},
      {"code page 437 glyphs", cp437("╔═╗│░"), {"╔═╗│░"}},
      {"cursor forward", "a\x1b[3Cb", {"a   b"}},
      {"cursor forward, default 1", "a\x1b[Cb\x1b[0Cc", {"a b c"}},
      {"cursor back", "abc\x1b[2DX", {"aXc"}},
      {"cursor back, default 1", "abc\x1b[DX", {"abX"}},
      {"255 back reaches column 1", "abcdef\x1b[255DX", {"Xbcdef"}},
      {"never back past column 1", "\x1b[5Dab", {"ab"}},
      {"never forward past column 80", "\x1b[200Cx\x1b[5Cy", {std::string(79, ' ') + "y"}},
      {"wraps after column 80", eighty + "b", {eighty, "b"}},
      {"80 glyphs and a line end take one row", eighty + "\r\nb", {eighty, "b"}},
      {"a move cancels the pending wrap", eighty + "\x1b[DX", {std::string(78, 'a') + "Xa"}},
      {"form feed clears the screen", "old\r\nrows\x0cnew\r\nend", {"new", "end"}},
      {"the last of several form feeds counts",
       "a\x0c"
       "b\r\n\x0c"
       "c\x0c"
       "d",
       {"d"}},
      {"a form feed with nothing drawn after it leaves no rows", "abc\r\n\x0c\r\n\r\n", {}},
      {"a form feed after Ctrl-Z is not reached",
       "a\x1a\x0c"
       "b",
       {"a"}},
      {"a broken sequence does not hide a form feed", "old\x1b[1\x0cnew", {"new"}},
      {"rows passed through above a glyph show", "\r\n\n\r\nx", {"", "", "", "x"}},
      {"host control bytes take no column",
       "\x02\x03"
       "a\x05"
       "b\x10",
       {"ab"}},
      {"other control bytes show nothing",
       "a\x07\x01\x7f"
       "b",
       {"ab"}},
      {"colours print nothing", "\x1b[0;1;32mx\x1b[m", {"x"}},
      {"unknown sequences are skipped whole",
       "a\x1b[2Jb\x1b[?25lc\x1b[1;1Hd\x1b"
       "7e\x1b(Bf",
       {"abcdef"}},
      {"an unfinished sequence ends at the stray byte", "a\x1b[12\r\nb", {"a", "b"}},
      {"ESC at the end", "a\x1b", {"a"}},
      {"Ctrl-Z ends the bulletin",
       "a\x1a"
       "b",
       {"a"}},
      {"trailing blanks trimmed", "ab   \r\n\x1b[43m   \r\nc", {"ab", "", "c"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plainScreenText(c.bulletin), rows(c.expectedRows)) << c.name;
  }
}

struct ColourCase {
  const char* name;
  std::string bulletin;
  // Counted from 1. The row is always 1, so a case must leave the cell it looks at in the first
  // row of the final screen.
  int column;
  int foreground;
  int background;
};

TEST(BulletinInterpreterTest, ColoursEachCellAsTheSequencesSay) {
  // Expected values follow the console's numbering with bold adding 8. For 1;35 and then 39, the
  // base goes from 5 back to 7 while bold stays, giving 15, white. After a form feed x is looked
  // for in column 1, which also shows that the cursor does not carry over from the old text.
  const std::vector<ColourCase> cases = {
      {"default", "x", 1, kLightGrey, kBlack},
      {"foreground", "\x1b[31mx", 1, kRed, kBlack},
      {"bold brightens", "\x1b[1;31mx", 1, kLightRed, kBlack},
      {"bold black is dark grey", "\x1b[1m\x1b[30mx", 1, kDarkGrey, kBlack},
      {"several in one sequence", "\x1b[0;30;47mx", 1, kBlack, kLightGrey},
      {"background", "\x1b[1;34;43mx", 1, kLightBlue, kBrown},
      {"reset", "\x1b[1;33;44m\x1b[0mx", 1, kLightGrey, kBlack},
      {"empty sequence resets", "\x1b[36m\x1b[mx", 1, kLightGrey, kBlack},
      {"default foreground keeps bold", "\x1b[1;35m\x1b[39mx", 1, kWhite, kBlack},
      {"default background", "\x1b[43m\x1b[49mx", 1, kLightGrey, kBlack},
      {"a blank shows its background", "\x1b[32;41m \x1b[0m", 1, kGreen, kRed},
      {"a cursor move paints nothing", "\x1b[33;44ma\x1b[Cb", 2, kLightGrey, kBlack},
      {"unknown parameters change nothing", "\x1b[32m\x1b[4;5;7mx", 1, kGreen, kBlack},
      {"colours set before a form feed hold after it", "\x1b[1;31;44mold\x0cx", 1, kLightRed,
       kBlue},
      {"colours set after the last form feed", "\x0c\x1b[32mold\x0c\x1b[33mx", 1, kBrown, kBlack},
  };
  for (const auto& c : cases) {
    const testing::ScreenRows screen = layOut(c.bulletin);
    const Cell& cell = screen.cell(c.column, 1);
    EXPECT_EQ(cell.foreground, c.foreground) << c.name;
    EXPECT_EQ(cell.background, c.background) << c.name;
  }
}

TEST(BulletinInterpreterTest, TheScreenGrowsDownwardAsFarAsTheBulletinNeeds) {
  std::string bulletin;
  // The last line ends in CR LF too, so a count of 60 also shows that the cursor resting on row 61
  // adds no row.
  for (int line = 1; line <= 60; ++line) bulletin += "line " + std::to_string(line) + "\r\n";
  const testing::ScreenRows screen = layOut(bulletin);
  EXPECT_EQ(screen.rowCount(), 60);
  EXPECT_EQ(screen.rowText(60).substr(0, 7), "line 60");
}

TEST(ScreenTextTest, ATerminalGetsColoursAndAResetAtEveryRowEnd) {
  // Bold green comes out as the single bright code 92. In the second case the two blanks on brown
  // are kept, since their background shows, and the two default ones after them are dropped. In
  // the third, a row with nothing in it is still written, as a reset and a line end.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"\x1b[1;32m" + cp437("╔") + "\x1b[0mx", "\x1b[0;92;40m╔\x1b[0;37;40mx\x1b[0m\n"},
      {"\x1b[43m  \x1b[0m  ", "\x1b[0;37;43m  \x1b[0m\n"},
      {"a\r\n\r\n\x1b[31mb", "\x1b[0;37;40ma\x1b[0m\n\x1b[0m\n\x1b[0;31;40mb\x1b[0m\n"},
  };
  for (const auto& [bulletin, expected] : cases) {
    EXPECT_EQ(terminalScreenText(bulletin), expected);
  }
}

}  // namespace
}  // namespace kestrel
