#include "kesrecnt/last_callers_log.h"

#include "text/text_format.h"

namespace kestrel {

static_assert(RecentCallers::kSlots == kLastCallersRows);

std::array<LastCaller, kLastCallersRows> bulletinRows(const RecentCallers& callers) {
  std::array<LastCaller, kLastCallersRows> rows;
  for (size_t i = 0; i < kLastCallersRows; ++i) {
    const CallerSlot& slot = callers.slot(i);
    rows[i] = {slot.userName, slot.callingFrom, slot.lastCall, slot.dayHalf};
  }
  return rows;
}

std::string lastCallersLog(int32_t userCount, const RecentCallers& callers) {
  std::string out = "\n\n\n\n\n";
  out += formatText("Total Users Processed = %ld\n\n", static_cast<long>(userCount));
  for (size_t i = 0; i < RecentCallers::kSlots; ++i) {
    const CallerSlot& slot = callers.slot(i);
    out +=
        formatText("%-22s%-22s%-14s %-2s  %-12s\n", slot.userName.c_str(), slot.callingFrom.c_str(),
                   slot.lastCall.c_str(), slot.dayHalf.c_str(), slot.phoneNumber.c_str());
  }
  return out;
}

}  // namespace kestrel
