// Recording a run in the history: all of it in one transaction, once.
#ifndef KESTREL_HISTORY_RECORD_RUN_H_
#define KESTREL_HISTORY_RECORD_RUN_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_database.h"
#include "history/row_batch.h"
#include "history/run_record.h"
#include "history/run_totals.h"
#include "history/sqlite.h"

namespace kestrel {

// A call as RunRows recorded it, for the events that belong to it. Its
// user name is a view of the RecordedCall given to addCall.
struct CallRow {
  int64_t id = 0;
  std::string_view userName;
};

// One run's rows, added event by event in the order of the log, inside a
// transaction of the caller's (recordRuns makes one). The run's counts
// are kept as the events come, bounded by the days and names they name,
// and go to the totals in finish(). After a failure of any statement
// (which the connection keeps) every add does nothing.
class RunRows {
 public:
  // Adds the runs row from run's own fields (its lists are not read).
  RunRows(SqliteConnection& db, const RunRecord& run);
  RunRows(const RunRows&) = delete;
  RunRows& operator=(const RunRows&) = delete;

  // False when the run's key was recorded before (or the insert failed):
  // then nothing of it is added again.
  bool isNew() const { return runId_ != 0; }

  CallRow addCall(const RecordedCall& call);
  // call: the call the event belongs to; null for the lines before the
  // run's first call record. The events' own call fields are not read.
  void addNewUser(const RecordedNewUser& newUser, const CallRow* call);
  void addUpload(const RecordedUpload& upload, const CallRow* call);
  void addDownload(const RecordedDownload& download, const CallRow* call);
  // A counter named twice for one day is added up, not refused.
  void addCounter(const RecordedCounter& counter);
  void addNetMail(const RecordedNetMail& netMail);
  // Adds the rows still held and the run's counts to day_totals and
  // top_totals; once, last (without it, the rows held are not added).
  void finish();

 private:
  void writeTotalsWhenFull();

  SqliteConnection& db_;
  int64_t runId_ = 0;
  int64_t nextCall_ = 0;
  RowBatch calls_;
  SqliteStatement newUsers_;
  SqliteStatement uploads_;
  RowBatch downloads_;
  RowBatch counters_;
  RunTotals totals_;
};

// Writes record in one BEGIN IMMEDIATE ... COMMIT transaction, so that a
// reader sees the whole run or none of it. A record whose runKey is
// recorded already changes nothing and is no failure. On a failure
// nothing of the record is written.
HistoryStatus recordRun(HistoryDatabase& history, const RunRecord& record);
// All of records in one transaction, in their order: all or none.
HistoryStatus recordRuns(HistoryDatabase& history, const std::vector<RunRecord>& records);
// As recordRuns, but mayRecord is asked first, inside the transaction, so
// that what it reads of the history cannot change before the records go
// in: no other writer can come between. When it gives false nothing is
// written, and that is no failure of the database.
HistoryStatus recordRunsIf(HistoryDatabase& history, const std::vector<RunRecord>& records,
                           const std::function<bool()>& mayRecord);

// A key that no other run has: 32 hexadecimal digits from the system's
// random source.
std::string newRunKey();

}  // namespace kestrel

#endif
