// Tests of the choice of new users by today's date.
#include "kesfresh/new_user_selection.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(TwoDigitYearText, TakesTheThirdAndFourthDigits) {
  EXPECT_EQ(twoDigitYearText(1993), "93");
  // The leading zero must survive the cut: "05", not "5".
  EXPECT_EQ(twoDigitYearText(2005), "05");
  EXPECT_EQ(twoDigitYearText(2000), "00");
  EXPECT_EQ(twoDigitYearText(2026), "26");
}

// Some rows differ from today in one part only: 05-17-92 on 17 May 1993 fails by its year,
// 06-17-93 by its month. 05-31-93 passes on that day although it lies ahead, because the day takes
// no part.
TEST(NewUserSelection, ListsFirstCallsOfThisMonthAndYear) {
  static const struct {
    CalendarDate today;
    // Includes damaged forms: a blank in place of the leading zero, an empty text and one that
    // ends after the month.
    const char* firstCall;
    bool isNew;
  } cases[] = {
      {{2000, 1, 1}, "01-01-00", true},
      {{2000, 1, 1}, "01-15-99", false},
      {{2000, 1, 1}, "12-31-99", false},
      {{1993, 5, 17}, "05-31-93", true},
      {{1993, 5, 17}, "05-01-93", true},
      {{1993, 5, 17}, "05-17-92", false},
      {{1993, 5, 17}, "06-17-93", false},
      {{1993, 5, 17}, "04-30-93", false},
      {{1993, 10, 3}, "10-01-93", true},
      {{1993, 11, 3}, "11-30-93", true},
      {{1993, 12, 3}, "12-25-93", true},
      {{1993, 12, 3}, "12-25-94", false},
      {{1993, 5, 17}, " 5-01-93", true},
      {{1993, 5, 17}, "", false},
      // A first call cut short: a missing year reads 0, as year 00 does.
      {{2000, 1, 9}, "01", true},
      {{1993, 1, 9}, "01", false},
  };
  for (const auto& c : cases) {
    // All rows share this one expectation, so the message names the first call and the date to
    // tell which row failed.
    EXPECT_EQ(NewUserSelection(c.today).isNewUser(c.firstCall), c.isNew)
        << c.firstCall << " on " << c.today.year << "-" << c.today.month << "-" << c.today.day;
  }
}

}  // namespace
}  // namespace kestrel
