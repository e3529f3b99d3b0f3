// What kesrecnt writes of its table of recent callers: the rows of the
// last ten callers bulletin, and the log "kesrecnt.log".
#ifndef KESTREL_KESRECNT_LAST_CALLERS_LOG_H_
#define KESTREL_KESRECNT_LAST_CALLERS_LOG_H_

#include <array>
#include <cstdint>
#include <string>

#include "bulletins/last_callers_text.h"
#include "kesrecnt/recent_callers.h"

namespace kestrel {

// Characters of userName and callingFrom that the bulletins show.
constexpr size_t kLastCallersNameWidth = 22;

// The bulletin's rows, slot by slot; they point into callers.
std::array<LastCaller, kLastCallersRows> bulletinRows(const RecentCallers& callers);

// The log, written before the names are cut: the user count and every
// slot with its full name and place.
std::string lastCallersLog(int32_t userCount, const RecentCallers& callers);

}  // namespace kestrel

#endif
