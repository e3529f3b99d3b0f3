#include "kesrecnt/recent_callers.h"

#include <algorithm>

#include "board/two_digit_year.h"
#include "board/user_file_scan.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

// The hour is at positions 10 and 11 of "MM-DD-YY HH:MM".
constexpr size_t kHourPosition = 10;

void assign(std::string& to, std::string_view from) { to.assign(from.data(), from.size()); }

void convertHour(CallerSlot& slot) {
  const int32_t hour = datePairValue(slot.lastCall, kHourPosition);
  slot.dayHalf = hour >= 12 ? "pm" : "am";
  std::string written;
  if (hour > 12) {
    written = formatText("%02d", static_cast<int>(hour - 12));
  } else if (hour == 0) {
    written = "12";
  } else {
    return;
  }
  // A last call that ends before the hour's second character is left as
  // it is: the text ends where it ends, nothing is added to it.
  if (slot.lastCall.size() >= kHourPosition + 1)
    slot.lastCall.replace(kHourPosition - 1, 2, written);
}

}  // namespace

LastCallKey lastCallKey(std::string_view lastCall) {
  const int32_t month = datePairValue(lastCall, 1);
  return {yearWithCentury(month, datePairValue(lastCall, 7)), month, datePairValue(lastCall, 4),
          datePairValue(lastCall, 10), datePairValue(lastCall, 13)};
}

void RecentCallers::offer(const HostUserRecord& record) {
  const LastCallKey key = lastCallKey(record.lastCall());
  // The table is ordered from the most recent down: a record that is not
  // later than the tenth is later than none, and otherwise the first slot
  // that it is later than is where it goes.
  if (!(key > keys_[kSlots - 1])) return;
  size_t place = 0;
  while (!(key > keys_[place])) ++place;
  // Rotating recycles the dropped tenth slot's strings for the newcomer,
  // so the scan allocates nothing once the strings have grown.
  std::rotate(slots_.begin() + place, slots_.end() - 1, slots_.end());
  std::rotate(keys_.begin() + place, keys_.end() - 1, keys_.end());
  CallerSlot& slot = slots_[place];
  assign(slot.userName, record.userName());
  assign(slot.callingFrom, record.callingFrom());
  assign(slot.lastCall, record.lastCall());
  assign(slot.phoneNumber, record.phoneNumber());
  keys_[place] = key;
}

void RecentCallers::toTwelveHourClock() {
  for (CallerSlot& slot : slots_) convertHour(slot);
}

void RecentCallers::cutNames(size_t length) {
  for (CallerSlot& slot : slots_) {
    if (slot.userName.size() > length) slot.userName.resize(length);
    if (slot.callingFrom.size() > length) slot.callingFrom.resize(length);
  }
}

}  // namespace kestrel
