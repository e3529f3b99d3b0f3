// Recording a run in the history: all of it in one transaction, once.
#ifndef KESTREL_HISTORY_RECORD_RUN_H_
#define KESTREL_HISTORY_RECORD_RUN_H_

#include <string>
#include <vector>

#include "history/history_database.h"
#include "history/run_record.h"

namespace kestrel {

// Writes record in one BEGIN IMMEDIATE ... COMMIT transaction, so that a
// reader sees the whole run or none of it. A record whose runKey is
// recorded already changes nothing and is no failure. On a failure
// nothing of the record is written.
HistoryStatus recordRun(HistoryDatabase& history, const RunRecord& record);
// All of records in one transaction, in their order: all or none.
HistoryStatus recordRuns(HistoryDatabase& history, const std::vector<RunRecord>& records);

// A key that no other run has: 32 hexadecimal digits from the system's
// random source.
std::string newRunKey();

}  // namespace kestrel

#endif
