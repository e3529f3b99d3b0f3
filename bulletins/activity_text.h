// The text of the activity bulletin of the board's history: the callers
// and the downloads of each of the last 14 days as two bar charts side by
// side, above a row with the totals of a period.
#ifndef KESTREL_BULLETINS_ACTIVITY_TEXT_H_
#define KESTREL_BULLETINS_ACTIVITY_TEXT_H_

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "bulletins/bulletin_form.h"
#include "bulletins/history_box.h"

namespace kestrel {

constexpr size_t kActivityDays = 14;

// One day's row; the date must be a valid calendar date.
struct DayActivity {
  std::chrono::year_month_day date;
  int32_t callers = 0;
  int32_t downloads = 0;
};

// The totals row: a period's callers and downloads.
struct ActivityTotals {
  HistoryPeriodKind kind = HistoryPeriodKind::kMonth;
  int32_t callers = 0;
  int32_t downloads = 0;
};

// One form, code page 437 with "\n" for each line end: a row per day in
// the order given (oldest first), the heading's dates running from the
// first to the last. Each chart's bars are a day's count against the
// largest of the 14 in that chart. A count wider than 5 columns pushes
// the right border outwards. bbsName is written as configured.
std::string activityBulletinText(BulletinForm form, std::string_view bbsName,
                                 std::span<const DayActivity, kActivityDays> days,
                                 const ActivityTotals& totals);

}  // namespace kestrel

#endif
