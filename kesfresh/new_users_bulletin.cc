/*
 * Builds the bulletin's text in two parallel forms, with and without ANSI colour sequences, chosen
 * by the BulletinForm passed in. Box glyphs go through cp437, while names, places and dates enter
 * a row unconverted. The column widths are fixed by hand in the literals, so a change of layout
 * has to be made in both forms and in the rows too.
 */
#include "kesfresh/new_users_bulletin.h"

#include "common/cp437.h"
#include "common/text_format.h"

namespace kestrel {
namespace {

// Two blanks and two fields of 33 put the date at column 68 counted from 0, just past the header's
// middle border (1 + 66 + 1).
constexpr size_t kDottedWidth = 33;

// The glyph is a string because "═" takes several bytes in UTF-8 and cannot be a char.
std::string repeated(std::string_view glyph, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += cp437(glyph);
  return out;
}

// A 10-byte name gets 23 dots. One of 33 bytes or more gets none and is not cut, so it shifts what
// follows; the comparison also keeps the unsigned subtraction from wrapping.
size_t dotCount(std::string_view text) {
  return text.size() < kDottedWidth ? kDottedWidth - text.size() : 0;
}

std::string ansiHeader() {
  return cp437("\x1b[0;1;32m╒") + repeated("═", 66) + cp437("╤") + repeated("═", 9) + cp437("╕\n") +
         cp437(
             "│         \x1b[33m NEW USER NAME                 \x1b[31m CALLING FROM             "
             "\x1b[32m│ \x1b[31m  DATE \x1b[32m │\n") +
         cp437("╘") + repeated("═", 66) + cp437("╧") + repeated("═", 9) + cp437("╛\x1b[0m\n");
}

std::string plainHeader() {
  return cp437("╒") + repeated("═", 66) + cp437("╤") + repeated("═", 9) + cp437("╕\n") +
         cp437("│          NEW USER NAME                  CALLING FROM             │   DATE  │\n") +
         cp437("╘") + repeated("═", 66) + cp437("╧") + repeated("═", 9) + cp437("╛\n");
}

// Three blanks and 73 formatted characters fill the 76 columns between the borders. A count above
// 999999 outgrows %6d and pushes the right border out.
std::string ansiTrailer(const CalendarDate& today, const char* year, int count) {
  return cp437("\x1b[32m╒") + repeated("═", 76) + cp437("╕\n") + cp437("│   \x1b[31m") +
         formatText(
             "NEW USERS FROM %02d-01-%2s to %02d-%02d-%2s       NUMBER OF NEW USERS %6d     ",
             today.month, year, today.month, today.day, year, count) +
         cp437("\x1b[32m│\n") + cp437("╘") + repeated("═", 76) + cp437("╛\x1b[0m\n");
}

std::string plainTrailer(const CalendarDate& today, const char* year, int count) {
  return cp437("╒") + repeated("═", 76) + cp437("╕\n") + cp437("│   ") +
         formatText(
             "NEW USERS FROM %02d-01-%2s to %02d-%02d-%2s       NUMBER OF NEW USERS %6d     ",
             today.month, year, today.month, today.day, year, count) +
         cp437("│\n") + cp437("╘") + repeated("═", 76) + cp437("╛\n");
}

}  // namespace

std::string newUsersHeader(BulletinForm form) {
  return form == BulletinForm::kAnsi ? ansiHeader() : plainHeader();
}

void makeNewUserRow(BulletinForm form, std::string_view userName, std::string_view callingFrom,
                    std::string_view firstCall, std::string& row) {
  // "  \e[0m\e[33m%s\e[0m\e[32m%s\e[0m\e[31m%s\e[0m\e[32m%s\e[0m\e[31m%s\e[0m\n" and
  // "  %s%s%s%s%s\n", joined piece by piece into one reused buffer: there
  // may be many new users, and a row is made for every one of them.
  const bool ansi = form == BulletinForm::kAnsi;
  // Overwrites the previous row, so the three views must not point into row.
  row.assign("  ");
  row.append(ansi ? "\x1b[0m\x1b[33m" : "").append(userName);
  row.append(ansi ? "\x1b[0m\x1b[32m" : "").append(dotCount(userName), '.');
  row.append(ansi ? "\x1b[0m\x1b[31m" : "").append(callingFrom);
  row.append(ansi ? "\x1b[0m\x1b[32m" : "").append(dotCount(callingFrom), '.');
  row.append(ansi ? "\x1b[0m\x1b[31m" : "").append(firstCall);
  row.append(ansi ? "\x1b[0m\n" : "\n");
}

std::string newUsersTrailer(BulletinForm form, const CalendarDate& today, int32_t newUserCount) {
  // Kept in a local because the trailer functions receive its c_str(), valid only while the string
  // lives.
  const std::string year = twoDigitYearText(today.year);
  const int count = static_cast<int>(newUserCount);
  return form == BulletinForm::kAnsi ? ansiTrailer(today, year.c_str(), count)
                                     : plainTrailer(today, year.c_str(), count);
}

}  // namespace kestrel
