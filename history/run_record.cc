/*
 * Checks and names resume rules, and turns a log's date into an ISO date; input that does not fit
 * gives an empty result, not an error.
 */
#include "history/run_record.h"

#include <array>

#include "board/two_digit_year.h"
#include "history/iso_date.h"

namespace kestrel {
namespace {

// Indexed by the enum's value, so the order must follow the enum; slot 0 is no rule.
constexpr std::array<std::string_view, 7> kRuleNames = {
    "", "first-run", "same-log", "replaced-log", "marker", "history", "import"};

// The value of two decimal digits at start, or -1.
int32_t twoDigits(std::string_view text, size_t start) {
  // As unsigned, a character below '0' wraps to a huge number, so one comparison with 9 refuses
  // characters on both sides of the digits.
  const auto tens = static_cast<unsigned>(text[start] - '0');
  const auto units = static_cast<unsigned>(text[start + 1] - '0');
  if (tens > 9 || units > 9) return -1;
  return static_cast<int32_t>(tens * 10 + units);
}

}  // namespace

std::string_view resumeRuleName(RecordedResumeRule rule) {
  const auto value = static_cast<size_t>(rule);
  return value < kRuleNames.size() ? kRuleNames[value] : std::string_view();
}

std::optional<RecordedResumeRule> resumeRuleFromValue(uint8_t value) {
  if (value < 1 || value >= kRuleNames.size()) return std::nullopt;
  return static_cast<RecordedResumeRule>(value);
}

std::optional<std::string> isoDateOf(std::string_view logDate) {
  if (logDate.size() != 8 || logDate[2] != '-' || logDate[5] != '-') return std::nullopt;
  const int32_t month = twoDigits(logDate, 0);
  const int32_t day = twoDigits(logDate, 3);
  const int32_t year = twoDigits(logDate, 6);
  if (year < 0 || !isCalendarDate(yearWithCentury(month, year), month, day)) return std::nullopt;
  return isoDate(yearWithCentury(month, year), month, day);
}

}  // namespace kestrel
