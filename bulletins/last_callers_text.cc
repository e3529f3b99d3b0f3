/*
 * Builds the last ten callers bulletin as one string, in an ANSI or a plain form. The title is
 * made first by lastCallersTitle and handed back in, because the bulletin prints it without
 * centring it again. Both forms send each row through the same column layout and differ only in
 * the frame and colours around it. Frame literals go through cp437 before or apart from the
 * values, so bytes of a title or caller are not converted.
 */
#include "bulletins/last_callers_text.h"

#include "bulletins/bulletin_fields.h"
#include "text/centred.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

// With 11 blanks on each side, 45 fills the 67 columns between the borders; a title of another
// width moves the right border.
constexpr size_t kTitleWidth = 45;
// One blank after the border, then 22+2+22+2 columns, a 14-character last call, a blank, the day
// half and a blank make 67.
constexpr std::string_view kCallerColumns = "%-22s  %-22s  %s %s ";

// Both are written around a row's text. A bold row needs the full 0;30;47 to close, as 30 alone
// would leave bold on for the border and the rows below.
struct RowColours {
  const char* opening;
  const char* closing;
};

// The ANSI bulletin's colours for rows 0 to 9.
constexpr RowColours kRowColours[kLastCallersRows] = {
    {"\x1b[31m", "\x1b[30m"},     {"\x1b[34m", "\x1b[30m"},
    {"\x1b[1m", "\x1b[0;30;47m"}, {"\x1b[1;34m", "\x1b[0;30;47m"},
    {"\x1b[34m", "\x1b[30m"},     {"\x1b[35m", "\x1b[30m"},
    {"\x1b[33m", "\x1b[30m"},     {"", ""},
    {"\x1b[34m", "\x1b[30m"},     {"\x1b[31m", "\x1b[30m"},
};

std::string repeated(std::string_view glyph, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += cp437(glyph);
  return out;
}

void appendCallerColumns(std::string& out, const LastCaller& caller) {
  appendFields(out, kCallerColumns,
               {caller.userName, caller.callingFrom, caller.lastCall, caller.dayHalf});
}

std::string ansiText(std::string_view title, std::span<const LastCaller, kLastCallersRows> rows) {
  const std::string blanks(76, ' ');
  std::string out = "\x1b[40m\x1b[39m\x1b[40m\x02\n";
  out += "\x1b[39m\x1b[2C\x1b[43m" + blanks + "\x1b[40m\n";
  out += cp437("\x1b[43m\x1b[2C    \x1b[0;30;47m╒") + repeated("═", 67) +
         cp437("╕\x1b[43m   \x1b[40m\n");
  appendFields(out,
               cp437("\x1b[43m\x1b[2C  \x1b[2C\x1b[47m│           \x1b[1;33m%s           "
                     "\x1b[0;30;47m│\x1b[43m   \x1b[40m\n"),
               {Field::asConfigured(title)});
  out += cp437("\x1b[43m\x1b[2C  \x1b[2C\x1b[47m╞") + repeated("═", 67) +
         cp437("╡\x1b[43m   \x1b[40m\n");
  out += cp437(
      "\x1b[43m\x1b[2C  \x1b[2C\x1b[47m│  Username:               Calling From:           "
      "Date:    Time:   │\x1b[43m   \x1b[40m\n");
  for (size_t i = 0; i < kLastCallersRows; ++i) {
    out += cp437("\x1b[43m\x1b[2C  \x1b[2C\x1b[47m│ ") + kRowColours[i].opening;
    appendCallerColumns(out, rows[i]);
    out += kRowColours[i].closing + cp437("│\x1b[43m   \x1b[40m\n");
  }
  out += cp437("\x1b[43m\x1b[2C  \x1b[2C\x1b[47m╘") + repeated("═", 67) +
         cp437("╛\x1b[43m   \x1b[40m\n");
  out += "\x1b[43m\x1b[2C  \x1b[67C       \x1b[40m\n";
  out += "\x1b[43m\x1b[2C" + blanks + "\x1b[40m\x1b[43m\x1b[0m\x10";
  return out;
}

std::string plainText(std::string_view title, std::span<const LastCaller, kLastCallersRows> rows) {
  std::string out = "\x02\n";
  out += cp437("      ╒") + repeated("═", 67) + cp437("╕\n");
  appendFields(out, cp437("      │           %s           │\n"), {Field::asConfigured(title)});
  out += cp437("      ╞") + repeated("═", 67) + cp437("╡\n");
  out += cp437("      │  Username:               Calling From:           Date:    Time:   │\n");
  for (size_t i = 0; i < kLastCallersRows; ++i) {
    out += cp437("      │ ");
    appendCallerColumns(out, rows[i]);
    out += cp437("│\n");
  }
  out += cp437("      ╘") + repeated("═", 67) + cp437("╛\x10");
  return out;
}

}  // namespace

std::string lastCallersTitle(std::string_view bbsName) {
  std::string text = "Last Ten Callers To ";
  // The name is ended at a zero byte before it is cut. The 20 characters in front and 25 of the
  // name make 45 at most. "My BBS" gives 26, so 10 blanks go left and 9 right.
  text += fieldText(bbsName).substr(0, kLastCallersBbsNameLimit);
  return centreText(text, kTitleWidth);
}

std::string lastCallersBulletinText(BulletinForm form, std::string_view title,
                                    std::span<const LastCaller, kLastCallersRows> callers) {
  return form == BulletinForm::kAnsi ? ansiText(title, callers) : plainText(title, callers);
}

}  // namespace kestrel
