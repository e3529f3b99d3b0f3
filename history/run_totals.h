// The totals the history keeps beside a run's rows (the tables
// day_totals and top_totals), added as the run is recorded in the
// run's own transaction: a run's rows and its totals change together.
#ifndef KESTREL_HISTORY_RUN_TOTALS_H_
#define KESTREL_HISTORY_RUN_TOTALS_H_

#include "history/run_record.h"
#include "history/sqlite.h"

namespace kestrel {

// The kinds of day_totals, as the schema numbers them.
enum class DayTotal { kCalls = 0, kNewUsers = 1, kUploads = 2, kDownloads = 3 };

// Adds one run's counts to the totals of its days, and to those of their
// months, years and all time. The lists of top_totals are numbered as
// TopList.
void addRunTotals(SqliteConnection& db, const RunRecord& record);

}  // namespace kestrel

#endif
