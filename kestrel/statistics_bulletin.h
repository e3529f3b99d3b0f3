// The statistics bulletin: the period's activity counts in a two-column
// box under the BBS name, as an ANSI form and a plain form.
#ifndef KESTREL_KESTREL_STATISTICS_BULLETIN_H_
#define KESTREL_KESTREL_STATISTICS_BULLETIN_H_

#include "bulletins/statistics_text.h"
#include "console/console.h"
#include "kestrel/bulletin_pair.h"
#include "kestrel/run_configuration.h"

namespace kestrel {

// Shows "Creating Statistic Files <line 8> and <line 7>..." on row 13
// and writes each open form of statistics. Does nothing, on screen or in
// files, when both are off.
void writeStatisticsBulletin(BulletinPair& statistics, const RunConfiguration& configuration,
                             const ActivityCounters& counters, const StatisticsPeriod& period,
                             Console& console);

}  // namespace kestrel

#endif
