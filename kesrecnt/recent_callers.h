// The ten users of the user file whose last call is the most recent.
#ifndef KESTREL_KESRECNT_RECENT_CALLERS_H_
#define KESTREL_KESRECNT_RECENT_CALLERS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/host_user_record.h"

namespace kestrel {

// One place of the table. Every slot starts as the placeholder, which a
// slot keeps when the file has too few users to fill it.
struct CallerSlot {
  std::string userName = "NoOne Yet";
  std::string callingFrom = "NoMan's Land";
  std::string lastCall = "00-00-00 00:00";  // MM-DD-YY HH:MM
  std::string phoneNumber = "000-000-0000";
  std::string dayHalf;  // "am" or "pm" once toTwelveHourClock has run
};

// Year, month, day, hour and minute of a last call, in the order in which
// they are compared; each is the two-character pair at its place read as
// a decimal number (a missing pair reads 0). In a date whose month is 1
// to 12 the year is taken with its century, 80 to 99 as 1980 to 1999 and
// 00 to 79 as 2000 to 2079, so that last night's callers rank above those
// of the last century. Any other date (the placeholder's "00-00-00",
// a user who never called) keeps its two-digit year and so ranks below
// every real date.
using LastCallKey = std::array<int32_t, 5>;
LastCallKey lastCallKey(std::string_view lastCall);

class RecentCallers {
 public:
  static constexpr size_t kSlots = 10;

  // Takes the record at the first slot whose last call it is later than,
  // moving that slot and the ones below it down one place (the tenth is
  // dropped). A record not later than any slot is not kept, so of two
  // equal last calls the one offered first stays ahead.
  void offer(const HostUserRecord& record);

  // Rewrites every slot's hour on the 12-hour clock and sets its day half.
  void toTwelveHourClock();

  // Cuts every userName and callingFrom to its first length characters.
  void cutNames(size_t length);

  const CallerSlot& slot(size_t index) const { return slots_[index]; }

 private:
  std::array<CallerSlot, kSlots> slots_;
  std::array<LastCallKey, kSlots> keys_{};  // the placeholders' all zeros
};

}  // namespace kestrel

#endif
