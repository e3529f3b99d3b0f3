// Which users of the user file are new: those whose first call falls in
// the current month of the current year.
#ifndef KESTREL_KESFRESH_NEW_USER_SELECTION_H_
#define KESTREL_KESFRESH_NEW_USER_SELECTION_H_

#include <string>
#include <string_view>

namespace kestrel {

struct CalendarDate {
  int year = 0;   // four digits
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
};

// Today's date by the local clock.
CalendarDate localToday();

// The third and fourth characters of the year written in decimal: "93"
// for 1993, "05" for 2005.
std::string twoDigitYearText(int year);

class NewUserSelection {
 public:
  explicit NewUserSelection(const CalendarDate& today);

  // True when the month (positions 1-2) and the year (positions 7-8) of
  // firstCall, MM-DD-YY, are today's month and two-digit year. The day
  // is not compared, so a later day of this month still counts.
  bool isNewUser(std::string_view firstCall) const;

 private:
  int month_;
  int year_;  // the two-digit year text read as a number
};

}  // namespace kestrel

#endif
