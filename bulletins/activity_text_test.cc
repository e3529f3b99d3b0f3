// The activity bulletin byte for byte, and its charts when nothing
// happened.
#include "bulletins/activity_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "testing/expected_bulletins.h"
#include "testing/test_support.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

using std::chrono::December;
using std::chrono::sys_days;
using std::chrono::year_month_day;
using namespace std::chrono_literals;

std::array<DayActivity, kActivityDays> fortnight(
    const std::array<int32_t, kActivityDays>& callers,
    const std::array<int32_t, kActivityDays>& downloads) {
  std::array<DayActivity, kActivityDays> days;
  for (size_t i = 0; i < kActivityDays; ++i) {
    const year_month_day date{sys_days(2026y / December / 20) + std::chrono::days(i)};
    days[i] = {date, callers[i], downloads[i]};
  }
  return days;
}

// Fourteen days across the turn of the year, with days of nothing, a
// largest day that fills each chart, and bars that end in a half block.
TEST(ActivityBulletinText, BothFormsMatchTheirFiles) {
  const auto days = fortnight({3, 7, 0, 12, 5, 1, 9, 4, 4, 11, 2, 0, 6, 8},
                              {10, 25, 0, 41, 3, 1, 30, 7, 12, 40, 2, 0, 19, 22});
  const ActivityTotals totals{HistoryPeriodKind::kMonth, 14, 41};
  EXPECT_EQ(
      testing::crlf(activityBulletinText(BulletinForm::kAnsi, "Sample Board BBS", days, totals)),
      expectedBulletin("activity.ans"));
  EXPECT_EQ(
      testing::crlf(activityBulletinText(BulletinForm::kPlain, "Sample Board BBS", days, totals)),
      expectedBulletin("activity.bbs"));
}

// A fortnight without a call draws no bar at all (no division by a
// largest day of zero), and the totals row names its period.
TEST(ActivityBulletinText, AFortnightOfNothingHasNoBars) {
  const auto days = fortnight({}, {});
  const std::string text =
      activityBulletinText(BulletinForm::kPlain, "B", days, {HistoryPeriodKind::kAllTime, 0, 0});
  EXPECT_EQ(text.find(cp437("█")), std::string::npos);
  EXPECT_EQ(text.find(cp437("▌")), std::string::npos);
  EXPECT_NE(text.find(cp437("│  Sun 12-20-26  │     0                       │     0        ")),
            std::string::npos);
  EXPECT_NE(text.find(cp437("│ All-Time Total │     0 ")), std::string::npos);
}

}  // namespace
}  // namespace kestrel
