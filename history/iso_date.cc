/*
 * Turns YYYY-MM-DD text into a count of days from 1970-01-01 and back, by integer arithmetic
 * alone. Text is checked for its shape, its digits and the calendar before it is converted; a
 * count is converted with no check of its range. Both conversions start the year in March, so that
 * a leap day comes last in it.
 */
#include "history/iso_date.h"

#include <array>
#include <cstdio>

namespace kestrel {
namespace {

bool isLeapYear(int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The decimal value of count digits at start, or -1 when one is no digit.
int32_t digits(std::string_view text, size_t start, size_t count) {
  int32_t value = 0;
  for (size_t i = start; i < start + count; ++i) {
    // A character below '0' wraps to a large unsigned value, so one comparison refuses both sides.
    const auto digit = static_cast<unsigned>(text[i] - '0');
    if (digit > 9) return -1;
    value = value * 10 + static_cast<int32_t>(digit);
  }
  return value;
}

// The civil-calendar conversions of Howard Hinnant's date algorithms.
int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
  // January and February count as months 10 and 11 of the year before: 1970-01-01 has y 1969, era
  // 4, yoe 369 and doy 306, which gives day 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

int32_t daysInMonth(int32_t year, int32_t month) {
  constexpr std::array<int32_t, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[static_cast<size_t>(month - 1)];
}

bool isCalendarDate(int32_t year, int32_t month, int32_t day) {
  return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

std::string isoDate(int32_t year, int32_t month, int32_t day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(year),
                static_cast<int>(month), static_cast<int>(day));
  return text;
}

std::optional<int64_t> dayNumber(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const int32_t year = digits(text, 0, 4);
  const int32_t month = digits(text, 5, 2);
  const int32_t day = digits(text, 8, 2);
  // A month or day of -1 fails the calendar check; the year needs its own test.
  if (year < 0 || !isCalendarDate(year, month, day)) return std::nullopt;
  return daysFromCivil(year, month, day);
}

std::string isoDateOfDayNumber(int64_t days) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t doe = days - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t d = doy - (153 * mp + 2) / 5 + 1;
  const int64_t m = mp + (mp < 10 ? 3 : -9);
  const int64_t y = yoe + era * 400 + (m <= 2);
  return isoDate(static_cast<int32_t>(y), static_cast<int32_t>(m), static_cast<int32_t>(d));
}

}  // namespace kestrel
