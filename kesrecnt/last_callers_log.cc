#include "kesrecnt/last_callers_log.h"

#include "bulletins/bulletin_fields.h"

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

// The fields come from the user file, which callers filled in: they are
// written as the bulletins write them, control bytes as blanks, so that
// the operator's terminal shows the log as text.
std::string lastCallersLog(int32_t userCount, const RecentCallers& callers) {
  std::string out = "\n\n\n\n\n";
  appendFields(out, "Total Users Processed = %d\n\n", {userCount});
  for (size_t i = 0; i < RecentCallers::kSlots; ++i) {
    const CallerSlot& slot = callers.slot(i);
    appendFields(out, "%-22s%-22s%-14s %-2s  %-12s\n",
                 {slot.userName, slot.callingFrom, slot.lastCall, slot.dayHalf, slot.phoneNumber});
  }
  return out;
}

}  // namespace kestrel
