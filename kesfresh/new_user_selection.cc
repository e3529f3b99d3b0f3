/*
 * Turns the local date into the month and two-digit year numbers that isNewUser compares with the
 * first call.
 */
#include "kesfresh/new_user_selection.h"

#include <ctime>

#include "board/user_file_scan.h"
#include "text/decimal.h"

namespace kestrel {

CalendarDate localToday() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  // A failed conversion gives the all-zero date, whose month is 0.
  if (local == nullptr) return {};
  // tm counts years from 1900 and months from 0, so 105 and 0 become 2005 and 1.
  return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday};
}

std::string twoDigitYearText(int year) {
  const std::string digits = std::to_string(year);
  return digits.size() > 2 ? digits.substr(2, 2) : std::string();
}

NewUserSelection::NewUserSelection(const CalendarDate& today)
    : month_(today.month), year_(decimalValue(twoDigitYearText(today.year))) {}

bool NewUserSelection::isNewUser(std::string_view firstCall) const {
  return datePairValue(firstCall, 1) == month_ && datePairValue(firstCall, 7) == year_;
}

}  // namespace kestrel
