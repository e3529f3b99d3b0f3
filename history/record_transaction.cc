/*
 * Wraps an insert in a transaction and turns its outcome, whether commit, giving up or failure,
 * into one status.
 */
#include "history/record_transaction.h"

namespace kestrel {

HistoryStatus recordInTransaction(HistoryDatabase& history,
                                  const std::function<bool(SqliteConnection&)>& insert) {
  SqliteConnection& db = history.connection();
  db.clearFailure();
  if (!db.execute("BEGIN IMMEDIATE")) return history.failureStatus();
  const bool done = insert(db);
  if (done) db.execute("COMMIT");
  if (done && !db.failed()) return HistoryStatus::ok();
  // Taken before clearFailure, which would lose the reason. The clearFailure after ROLLBACK drops
  // the error that comes when SQLite has already rolled back by itself.
  HistoryStatus status = db.failed() ? history.failureStatus() : HistoryStatus::ok();
  db.clearFailure();
  db.execute("ROLLBACK");
  db.clearFailure();
  return status;
}

}  // namespace kestrel
