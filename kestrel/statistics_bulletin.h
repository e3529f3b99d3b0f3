// The statistics bulletin: the period's activity counts in a two-column
// box under the BBS name, as an ANSI form and a plain form.
#ifndef KESTREL_KESTREL_STATISTICS_BULLETIN_H_
#define KESTREL_KESTREL_STATISTICS_BULLETIN_H_

#include <string>
#include <string_view>

#include "kestrel/activity_counters.h"

namespace kestrel {

struct RunState;

// What the bulletin shows besides the counters.
struct StatisticsPeriod {
  std::string_view bbsName;  // configuration line 1, unchanged
  std::string_view startDate;
  std::string_view endDate;
};

// The 23 lines of each form, the last without a line end, "\n" for each
// end of line (the text file writes it as CR LF).
std::string ansiStatisticsForm(const ActivityCounters& counters, const StatisticsPeriod& period);
std::string plainStatisticsForm(const ActivityCounters& counters, const StatisticsPeriod& period);

// Shows "Creating Statistic Files <line 8> and <line 7>..." on row 13
// and writes each form whose file is open. Does nothing, on screen or
// in files, when both are closed.
void writeStatisticsBulletin(RunState& state, std::string_view periodEndDate);

}  // namespace kestrel

#endif
