// Days of the board's calendar as plain day numbers, and the host's
// MM-DD-YY form of them.
#ifndef KESTREL_TOOLS_KESGEN_BOARD_CALENDAR_H_
#define KESTREL_TOOLS_KESGEN_BOARD_CALENDAR_H_

#include <cstdint>
#include <string>

namespace kestrel::bench {

struct CalendarDate {
  int year = 1993;  // four digits
  int month = 1;    // 1-12
  int day = 1;      // 1-31
};

// Days since 1970-01-01 (negative before it).
int64_t dayNumber(const CalendarDate& date);
CalendarDate dateOfDay(int64_t dayNumber);
// "MM-DD-YY".
std::string hostDate(int64_t dayNumber);
// "HH:MM" for a minute of the day (0 .. 1439).
std::string hostTime(int minuteOfDay);
// Reads "YYYY-MM-DD"; false when text is not such a date.
bool parseIsoDate(const std::string& text, CalendarDate& date);

}  // namespace kestrel::bench

#endif
