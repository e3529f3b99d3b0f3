// The texts that kesrecnt writes: the last ten callers bulletin in its
// ANSI and plain forms, and the log "kesrecnt.log".
#ifndef KESTREL_KESRECNT_LAST_CALLERS_BULLETIN_H_
#define KESTREL_KESRECNT_LAST_CALLERS_BULLETIN_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "kesrecnt/recent_callers.h"

namespace kestrel {

// Characters of the BBS name that the title keeps.
constexpr size_t kLastCallersBbsNameLimit = 25;
// Characters of userName and callingFrom that the bulletins show.
constexpr size_t kLastCallersNameWidth = 22;

// "Last Ten Callers To " and the BBS name (at most 25 characters),
// centred in 45 columns with the odd blank on the left.
std::string lastCallersTitle(std::string_view bbsName);

// The whole bulletin, "\n" for each line end; the slots as they are
// given (12-hour clock, names already cut to 22).
std::string ansiLastCallers(const std::string& title, const RecentCallers& callers);
std::string plainLastCallers(const std::string& title, const RecentCallers& callers);

// The log, written before the names are cut: the user count and every
// slot with its full name and place.
std::string lastCallersLog(int32_t userCount, const RecentCallers& callers);

}  // namespace kestrel

#endif
