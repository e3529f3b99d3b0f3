#include "bulletins/new_users_text.h"

#include "bulletins/bulletin_fields.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

constexpr size_t kDottedWidth = 33;

// A form's literals; the header and trailer rules are runs of one glyph.
struct FormLines {
  std::string_view headerTop;  // before the first run of "═"
  std::string_view headerMiddle;
  std::string_view headerBottomEnd;  // after the last run of "═"
  std::string_view row;
  std::string_view trailerTop;
  std::string_view trailerMiddle;
  std::string_view trailerBottomEnd;
};

constexpr FormLines kAnsi = {
    "\x1b[0;1;32m╒",
    "│         \x1b[33m NEW USER NAME                 \x1b[31m CALLING FROM             "
    "\x1b[32m│ \x1b[31m  DATE \x1b[32m │\n",
    "╛\x1b[0m\n",
    "  "
    "\x1b[0m\x1b[33m%s\x1b[0m\x1b[32m%s\x1b[0m\x1b[31m%s\x1b[0m\x1b[32m%s\x1b[0m\x1b[31m%s\x1b["
    "0m\n",
    "\x1b[32m╒",
    "│   \x1b[31mNEW USERS FROM %02d-01-%2s to %02d-%02d-%2s       NUMBER OF NEW USERS %6d     "
    "\x1b[32m│\n",
    "╛\x1b[0m\n",
};

constexpr FormLines kPlain = {
    "╒",   "│          NEW USER NAME                  CALLING FROM             │   DATE  │\n",
    "╛\n", "  %s%s%s%s%s\n",
    "╒",   "│   NEW USERS FROM %02d-01-%2s to %02d-%02d-%2s       NUMBER OF NEW USERS %6d     │\n",
    "╛\n",
};

const FormLines& linesOf(BulletinForm form) { return form == BulletinForm::kAnsi ? kAnsi : kPlain; }

std::string repeated(std::string_view glyph, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += cp437(glyph);
  return out;
}

// Full stops that fill text, as its field takes it, to 33 columns.
std::string_view dotsFor(std::string_view text) {
  static const std::string kDots(kDottedWidth, '.');
  const size_t length = fieldText(text).size();
  return std::string_view(kDots).substr(0, length < kDottedWidth ? kDottedWidth - length : 0);
}

}  // namespace

std::string newUsersHeader(BulletinForm form) {
  const FormLines& lines = linesOf(form);
  return cp437(lines.headerTop) + repeated("═", 66) + cp437("╤") + repeated("═", 9) + cp437("╕\n") +
         cp437(lines.headerMiddle) + cp437("╘") + repeated("═", 66) + cp437("╧") +
         repeated("═", 9) + cp437(lines.headerBottomEnd);
}

void makeNewUserRow(BulletinForm form, std::string_view userName, std::string_view callingFrom,
                    std::string_view firstCall, std::string& row) {
  // One reused buffer: there may be many new users, and a row is made for
  // every one of them.
  row.clear();
  appendFields(row, linesOf(form).row,
               {userName, dotsFor(userName), callingFrom, dotsFor(callingFrom), firstCall});
}

std::string newUsersTrailer(BulletinForm form, const NewUsersToday& today, int32_t newUserCount) {
  const FormLines& lines = linesOf(form);
  return cp437(lines.trailerTop) + repeated("═", 76) + cp437("╕\n") +
         fillFields(cp437(lines.trailerMiddle), {today.month, today.twoDigitYear, today.month,
                                                 today.day, today.twoDigitYear, newUserCount}) +
         cp437("╘") + repeated("═", 76) + cp437(lines.trailerBottomEnd);
}

}  // namespace kestrel
