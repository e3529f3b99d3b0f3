// Calendar dates as the history writes them, YYYY-MM-DD.
#ifndef KESTREL_HISTORY_ISO_DATE_H_
#define KESTREL_HISTORY_ISO_DATE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

// The days of a month (1 to 12) of year, leap years counted.
int32_t daysInMonth(int32_t year, int32_t month);

// True for a day that the calendar has (leap years counted).
bool isCalendarDate(int32_t year, int32_t month, int32_t day);

// "YYYY-MM-DD" of a calendar date (year 0 to 9999).
std::string isoDate(int32_t year, int32_t month, int32_t day);

// Days since 1970-01-01 of a valid YYYY-MM-DD; none for anything else.
std::optional<int64_t> dayNumber(std::string_view isoText);
std::string isoDateOfDayNumber(int64_t days);

}  // namespace kestrel

#endif
