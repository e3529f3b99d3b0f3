/*
 * Turns the ten caller slots into finished text: a centred title, an ANSI and a plain bulletin,
 * and the operator's log. Everything is returned as a string with bare newlines, and no file is
 * touched. Both bulletins draw the same box, 67 columns inside, and expect a title from
 * lastCallersTitle and names already cut to 22 characters, since the formats pad but never cut.
 * The log has no box and can take longer names, so it can be built before the cut.
 */
#include "kesrecnt/last_callers_bulletin.h"

#include "common/centred.h"
#include "common/cp437.h"
#include "common/text_format.h"

namespace kestrel {
namespace {

// The box is 67 columns wide inside and the title row has 11 blanks on each side: 67 - 22 = 45.
constexpr size_t kTitleWidth = 45;

// Escape sequences put around one caller's columns. The closing one restores black on white for
// the border; after a bold row it must reset with 0 first, because 30 alone would leave bold on.
struct RowColours {
  const char* opening;
  const char* closing;
};

// The ANSI bulletin's colours for slots 0 to 9.
constexpr RowColours kRowColours[RecentCallers::kSlots] = {
    {"\x1b[31m", "\x1b[30m"},     {"\x1b[34m", "\x1b[30m"},
    {"\x1b[1m", "\x1b[0;30;47m"}, {"\x1b[1;34m", "\x1b[0;30;47m"},
    {"\x1b[34m", "\x1b[30m"},     {"\x1b[35m", "\x1b[30m"},
    {"\x1b[33m", "\x1b[30m"},     {"", ""},
    {"\x1b[34m", "\x1b[30m"},     {"\x1b[31m", "\x1b[30m"},
};

// The glyph is a string because a box character takes several bytes in UTF-8 and becomes a single
// byte only through cp437.
std::string repeated(std::string_view glyph, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += cp437(glyph);
  return out;
}

// Fills 66 of the 67 columns, after the blank that follows the border: 22 + 2 + 22 + 2 + 14 + 1 +
// 2 + 1. The last call and day half are not padded, so the right border lines up when they have 14
// and 2 characters.
std::string callerColumns(const CallerSlot& slot) {
  return formatText("%-22s  %-22s  %s %s ", slot.userName.c_str(), slot.callingFrom.c_str(),
                    slot.lastCall.c_str(), slot.dayHalf.c_str());
}

}  // namespace

// The fixed words take 20 columns, so a name cut to 25 just fits the width of 45.
std::string lastCallersTitle(std::string_view bbsName) {
  std::string text = "Last Ten Callers To ";
  text += bbsName.substr(0, kLastCallersBbsNameLimit);
  return centreText(text, kTitleWidth);
}

// Each line skips 2 columns with a cursor move and then covers 76, so a change to one part of a
// line must be balanced in another. A box line has 4 + 69 + 3.
std::string ansiLastCallers(const std::string& title, const RecentCallers& callers) {
  const std::string blanks(76, ' ');
  std::string out = "\x1b[40m\x1b[39m\x1b[40m\x02\n";
  out += "\x1b[39m\x1b[2C\x1b[43m" + blanks + "\x1b[40m\n";
  out += cp437("\x1b[43m\x1b[2C    \x1b[0;30;47m╒") + repeated("═", 67) +
         cp437("╕\x1b[43m   \x1b[40m\n");
  // The title holds the BBS name's code page 437 bytes as they are.
  out += cp437("\x1b[43m\x1b[2C  \x1b[2C\x1b[47m│           \x1b[1;33m") + title +
         cp437("           \x1b[0;30;47m│\x1b[43m   \x1b[40m\n");
  out += cp437("\x1b[43m\x1b[2C  \x1b[2C\x1b[47m╞") + repeated("═", 67) +
         cp437("╡\x1b[43m   \x1b[40m\n");
  out += cp437(
      "\x1b[43m\x1b[2C  \x1b[2C\x1b[47m│  Username:               Calling From:           "
      "Date:    Time:   │\x1b[43m   \x1b[40m\n");
  for (size_t i = 0; i < RecentCallers::kSlots; ++i) {
    out += cp437("\x1b[43m\x1b[2C  \x1b[2C\x1b[47m│ ") + kRowColours[i].opening +
           callerColumns(callers.slot(i)) + kRowColours[i].closing +
           cp437("│\x1b[43m   \x1b[40m\n");
  }
  out += cp437("\x1b[43m\x1b[2C  \x1b[2C\x1b[47m╘") + repeated("═", 67) +
         cp437("╛\x1b[43m   \x1b[40m\n");
  out += "\x1b[43m\x1b[2C  \x1b[67C       \x1b[40m\n";
  // The last line has no newline and resets the colours, so they do not carry over into what is
  // shown next.
  out += "\x1b[43m\x1b[2C" + blanks + "\x1b[40m\x1b[43m\x1b[0m\x10";
  return out;
}

std::string plainLastCallers(const std::string& title, const RecentCallers& callers) {
  std::string out = "\x02\n";
  out += cp437("      ╒") + repeated("═", 67) + cp437("╕\n");
  out += cp437("      │           ") + title + cp437("           │\n");
  out += cp437("      ╞") + repeated("═", 67) + cp437("╡\n");
  out += cp437("      │  Username:               Calling From:           Date:    Time:   │\n");
  for (size_t i = 0; i < RecentCallers::kSlots; ++i) {
    out += cp437("      │ ") + callerColumns(callers.slot(i)) + cp437("│\n");
  }
  out += cp437("      ╘") + repeated("═", 67) + cp437("╛\x10");
  return out;
}

// Unlike the bulletins it includes the phone numbers. The count is cast to long to match %ld
// whatever type int32_t is.
std::string lastCallersLog(int32_t userCount, const RecentCallers& callers) {
  std::string out = "\n\n\n\n\n";
  out += formatText("Total Users Processed = %ld\n\n", static_cast<long>(userCount));
  for (size_t i = 0; i < RecentCallers::kSlots; ++i) {
    const CallerSlot& slot = callers.slot(i);
    out +=
        formatText("%-22s%-22s%-14s %-2s  %-12s\n", slot.userName.c_str(), slot.callingFrom.c_str(),
                   slot.lastCall.c_str(), slot.dayHalf.c_str(), slot.phoneNumber.c_str());
  }
  return out;
}

}  // namespace kestrel
