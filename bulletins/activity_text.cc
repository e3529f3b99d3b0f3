/*
 * Builds the bulletin as one string from top to bottom: heading, column names, a row per day,
 * totals. Both forms take the same path and differ in the FormLines chosen, whose box characters
 * go through cp437 before any value is filled in. The largest counts are found ahead of the first
 * row, because each bar is drawn against them.
 */
#include "bulletins/activity_text.h"

#include <algorithm>

#include "bulletins/bulletin_fields.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

// Must match the %-21s of the rows: a blank, 5 digits, a blank, 21 of bar and a blank make the 29
// columns of a chart.
constexpr size_t kBarWidth = 21;
constexpr std::string_view kTitle = "BOARD ACTIVITY OF THE LAST 14 DAYS";

// The lines of one form. row takes the weekday, the date, then the
// callers and their bar and the downloads and their bar; totals the
// period's label, callers and downloads.
struct FormLines {
  HeadingColours colours;  // empty in the plain form
  std::string_view rule;   // under the heading, with the column names
  std::string_view row;
  std::string_view totalsRule;
  std::string_view totals;
  std::string_view bottom;
};

// clang-format off
constexpr FormLines kAnsi = {
    {"\x1b[0;1;36m", "\x1b[36m", "\x1b[33m", "\x1b[37m"},
    "╞═[\x1b[33mDay\x1b[36m]══════════╤══════[\x1b[33mCallers\x1b[36m]══════════════╤══════[\x1b[33mDownloads\x1b[36m]════════════╡\n",
    "│  \x1b[37m%s %s  \x1b[36m│\x1b[32m %5d %-21s \x1b[36m│\x1b[31m %5d %-21s \x1b[36m│\n",
    "╞════════════════╪═════════════════════════════╪═════════════════════════════╡\n",
    "│\x1b[33m %-14s \x1b[36m│\x1b[32m %5d\x1b[23C\x1b[36m│\x1b[31m %5d\x1b[23C\x1b[36m│\n",
    "╘════════════════╧═════════════════════════════╧═════════════════════════════╛\x1b[0m\n",
};

// Needs the conversions of kAnsi in the same order and kind, since both are filled with the same
// values and a mismatch aborts. The 23 blanks in the totals stand where the ANSI form moves the
// cursor.
constexpr FormLines kPlain = {
    {},
    "╞═[Day]══════════╤══════[Callers]══════════════╤══════[Downloads]════════════╡\n",
    "│  %s %s  │ %5d %-21s │ %5d %-21s │\n",
    "╞════════════════╪═════════════════════════════╪═════════════════════════════╡\n",
    "│ %-14s │ %5d                       │ %5d                       │\n",
    "╘════════════════╧═════════════════════════════╧═════════════════════════════╛\n",
};
// clang-format on

constexpr std::string_view kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

// c_encoding counts from Sunday as 0, the order of kWeekdays: 12-20-26 gives 0, "Sun".
std::string_view weekdayOf(const std::chrono::year_month_day& date) {
  return kWeekdays[std::chrono::weekday(std::chrono::sys_days(date)).c_encoding()];
}

struct Largest {
  int32_t callers = 0;
  int32_t downloads = 0;
};

// Starts from zero, so days without any activity give a largest of 0, which historyBar then
// receives.
Largest largestOf(std::span<const DayActivity, kActivityDays> days) {
  Largest largest;
  for (const DayActivity& day : days) {
    largest.callers = std::max(largest.callers, day.callers);
    largest.downloads = std::max(largest.downloads, day.downloads);
  }
  return largest;
}

void appendDay(std::string& out, const std::string& row, const DayActivity& day,
               const Largest& largest) {
  // Field only views its text, so strings made in this list must last until appendFields returns,
  // which they do as part of the same expression.
  appendFields(
      out, row,
      {weekdayOf(day.date), historyDate(day.date), day.callers,
       Field::asConfigured(historyBar(day.callers, largest.callers, kBarWidth)), day.downloads,
       Field::asConfigured(historyBar(day.downloads, largest.downloads, kBarWidth))});
}

}  // namespace

std::string activityBulletinText(BulletinForm form, std::string_view bbsName,
                                 std::span<const DayActivity, kActivityDays> days,
                                 const ActivityTotals& totals) {
  const FormLines& lines = form == BulletinForm::kAnsi ? kAnsi : kPlain;
  std::string out;
  // The span's fixed length of 14 means front and back always exist.
  appendHistoryHeading(out, form, lines.colours, kTitle, bbsName,
                       historyDateSpan(days.front().date, days.back().date));
  out += cp437(lines.rule);
  const std::string row = cp437(lines.row);
  const Largest largest = largestOf(days);
  for (const DayActivity& day : days) appendDay(out, row, day, largest);
  out += cp437(lines.totalsRule);
  // The totals are printed as given, not summed from the rows, as their period need not be these
  // 14 days.
  appendFields(out, cp437(lines.totals),
               {periodWords(totals.kind).total, totals.callers, totals.downloads});
  out += cp437(lines.bottom);
  return out;
}

}  // namespace kestrel
