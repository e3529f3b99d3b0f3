// One transaction of the history's database around an insert.
#ifndef KESTREL_HISTORY_RECORD_TRANSACTION_H_
#define KESTREL_HISTORY_RECORD_TRANSACTION_H_

#include <functional>

#include "history/history_database.h"
#include "history/sqlite.h"

namespace kestrel {

// Runs insert in one BEGIN IMMEDIATE ... COMMIT transaction, so that a
// reader sees all of it or none. insert gives false to give up: the
// transaction is then rolled back, and so it is on a failure of the
// database, which is the answer (ok when insert gave up).
HistoryStatus recordInTransaction(HistoryDatabase& history,
                                  const std::function<bool(SqliteConnection&)>& insert);

}  // namespace kestrel

#endif
