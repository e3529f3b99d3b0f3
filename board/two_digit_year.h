// The century of a two-digit year in the dates of the host's files
// (MM-DD-YY): the host writes no century, and a board that has run since
// the 1980s holds dates of both.
#ifndef KESTREL_BOARD_TWO_DIGIT_YEAR_H_
#define KESTREL_BOARD_TWO_DIGIT_YEAR_H_

#include <cstdint>

namespace kestrel {

// Two-digit years from this one on belong to the 1900s, those below it
// to the 2000s.
inline constexpr int32_t kFirstYearOfLastCentury = 80;

// In a date whose month is 1 to 12, a year of 0 to 99 with its century:
// 80 to 99 as 1980 to 1999, 00 to 79 as 2000 to 2079. Any other date
// keeps its year as it is, so that it ranks below every real date.
inline constexpr int32_t yearWithCentury(int32_t month, int32_t year) {
  if (month < 1 || month > 12 || year < 0 || year > 99) return year;
  return year + (year >= kFirstYearOfLastCentury ? 1900 : 2000);
}

}  // namespace kestrel

#endif
