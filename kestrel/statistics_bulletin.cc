/*
 * Turns the run's activity counters into the statistics text and writes it to each form that is
 * open. The counters and the start date must be final by then, as both forms are made from them
 * here.
 */
#include "kestrel/statistics_bulletin.h"

#include "bulletins/statistics_text.h"
#include "kestrel/run_state.h"

namespace kestrel {

void writeStatisticsBulletin(RunState& state, std::string_view periodEndDate) {
  if (state.ansiStatistics == nullptr && state.plainStatistics == nullptr) return;
  Console& console = state.console;
  // Both configured values are named even when only one form is open.
  showStatus(console, 1,
             "Creating Statistic Files " + state.config.value(ConfigLine::kStatisticsPlain) +
                 " and " + state.config.value(ConfigLine::kStatisticsAnsi) + "...");
  const StatisticsPeriod period{state.config.value(ConfigLine::kBbsName), state.periodStartDate,
                                periodEndDate};
  if (state.ansiStatistics)
    state.ansiStatistics->write(
        statisticsBulletinText(BulletinForm::kAnsi, state.counters, period));
  if (state.plainStatistics)
    state.plainStatistics->write(
        statisticsBulletinText(BulletinForm::kPlain, state.counters, period));
}

}  // namespace kestrel
