/*
 * Converts between calendar dates and day numbers counted from 1970-01-01, and handles their text
 * forms. dayNumber() and dateOfDay() undo each other, so their era length of 146097 days and shift
 * of 719468 must stay the same in both. hostDate() goes through dateOfDay().
 */
#include "tools/kesgen/board_calendar.h"

#include <cstdio>

#include "text/text_format.h"

namespace kestrel::bench {

// The civil-calendar conversions count in eras of 400 years, which
// repeat exactly, starting each year in March so that the leap day is
// the last day of the counted year.
int64_t dayNumber(const CalendarDate& date) {
  const int64_t year = date.month <= 2 ? date.year - 1 : date.year;
  // Division truncates toward zero, so a negative year is lowered by 399 first: year -1 gives era
  // -1 and yearOfEra 399.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t shiftedMonth = date.month > 2 ? date.month - 3 : date.month + 9;
  // Whole days before the month: April is shiftedMonth 1, and (153 + 2) / 5 = 31, the days of
  // March.
  const int64_t dayOfYear = (153 * shiftedMonth + 2) / 5 + date.day - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

CalendarDate dateOfDay(int64_t dayNumber) {
  const int64_t z = dayNumber + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t dayOfEra = z - era * 146097;
  // Leap days come out before the division by 365: the era's last day, 146096, gives (146096 - 100
  // + 4 - 1) / 365 = 399, not 400.
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  CalendarDate date;
  date.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  date.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2 ? 1 : 0));
  return date;
}

std::string hostDate(int64_t day) {
  const CalendarDate date = dateOfDay(day);
  return formatText("%02d-%02d-%02d", date.month, date.day, date.year % 100);
}

std::string hostTime(int minuteOfDay) {
  return formatText("%02d:%02d", minuteOfDay / 60, minuteOfDay % 60);
}

bool parseIsoDate(const std::string& text, CalendarDate& date) {
  int year = 0;
  int month = 0;
  int day = 0;
  char end = 0;
  // A fourth conversion succeeds only when something follows the day, so trailing text is refused;
  // date is left untouched on failure.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &end) != 3) return false;
  if (year < 1900 || month < 1 || month > 12 || day < 1 || day > 31) return false;
  date = CalendarDate{year, month, day};
  return true;
}

}  // namespace kestrel::bench
