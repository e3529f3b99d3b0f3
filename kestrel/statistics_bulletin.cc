/*
 * Announces the statistics bulletin on the screen, then has the pair write each open form from the
 * same counters and period.
 */
#include "kestrel/statistics_bulletin.h"

namespace kestrel {

void writeStatisticsBulletin(BulletinPair& statistics, const RunConfiguration& configuration,
                             const ActivityCounters& counters, const StatisticsPeriod& period,
                             Console& console) {
  // Tested before showStatus, so that with both forms off the row's earlier text stays.
  if (!statistics.isOn()) return;
  showStatus(console, 1,
             "Creating Statistic Files " + configuration.value(ConfigLine::kStatisticsPlain) +
                 " and " + configuration.value(ConfigLine::kStatisticsAnsi) + "...");
  statistics.writeEach(
      [&](BulletinForm form) { return statisticsBulletinText(form, counters, period); });
}

}  // namespace kestrel
