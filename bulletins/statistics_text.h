// The text of the statistics bulletin: the period's activity counts in a
// two-column box under the BBS name and the period.
#ifndef KESTREL_BULLETINS_STATISTICS_TEXT_H_
#define KESTREL_BULLETINS_STATISTICS_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "bulletins/activity_counters.h"
#include "bulletins/bulletin_form.h"

namespace kestrel {

// What the bulletin shows besides the counters.
struct StatisticsPeriod {
  std::string_view bbsName;    // configuration line 1, written as it stands
  std::string_view startDate;  // the dates as the caller log holds them
  std::string_view endDate;
};

// The lines of one form (statisticsLineCount of them), the last without
// a line end, "\n" for each end of line (the text file writes it as CR
// LF). Mono Users is callers
// less ANSI users, negative when more callers chose ANSI than called.
size_t statisticsLineCount();
std::string statisticsBulletinText(BulletinForm form, const ActivityCounters& counters,
                                   const StatisticsPeriod& period);

}  // namespace kestrel

#endif
