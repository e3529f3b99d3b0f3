/*
 * Turns run records into rows of the history's tables and adds their counts to the totals. A
 * RunRows inserts the runs row as it is made, and each add first checks that this row was new.
 * Calls, downloads and counters wait in batches, while new users, uploads and net mail go in at
 * once; finish() adds what is still held. The adds report no failure themselves: the connection
 * keeps it, and the transaction around them is then rolled back.
 */
#include "history/record_run.h"

#include <cstdio>
#include <random>
#include <vector>

#include "history/record_transaction.h"

namespace kestrel {
namespace {

// The run's row id; 0 when its key was recorded before (or the insert
// failed, which the connection keeps).
int64_t insertRun(SqliteConnection& db, const RunRecord& r) {
  SqliteStatement insert = db.prepare(
      "INSERT INTO runs (run_key, ran_at, run_date, board_name, program_version, resume_rule,"
      " log_from, log_to, log_size, last_caller, resume_position)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) ON CONFLICT (run_key) DO NOTHING");
  insert.bindText(1, r.runKey).bindText(2, r.ranAt).bindText(3, r.runDate);
  insert.bindBytes(4, r.boardName).bindText(5, r.programVersion);
  insert.bindText(6, resumeRuleName(r.resumeRule));
  insert.bind(7, static_cast<int64_t>(r.logFrom)).bind(8, static_cast<int64_t>(r.logTo));
  insert.bind(9, static_cast<int64_t>(r.logSize));
  insert.bindBytes(10, r.lastCaller).bindText(11, r.resumePosition);
  // On a key recorded before, DO NOTHING leaves the last insert id at that of an earlier insert,
  // so the id is taken only when one row was changed. 0 can stand for no row because SQLite by
  // itself numbers rows from 1.
  return insert.run() && db.changes() == 1 ? db.lastInsertId() : 0;
}

// The call's row id, or NULL for the lines before any caller record.
void bindCall(SqliteStatement& statement, int index, const CallRow* call) {
  if (call == nullptr) {
    statement.bindNull(index);
  } else {
    statement.bind(index, call->id);
  }
}

const std::string_view* userOf(const CallRow* call) {
  return call == nullptr ? nullptr : &call->userName;
}

// The rows of a whole record: its calls first, then each list in order,
// each event naming its call by index.
void insertRows(SqliteConnection& db, const RunRecord& r) {
  RunRows rows(db, r);
  if (!rows.isNew()) return;
  std::vector<CallRow> calls;
  calls.reserve(r.calls.size());
  for (const RecordedCall& c : r.calls) calls.push_back(rows.addCall(c));
  // With three calls, 0 to 2 give a row, while -1 or 3 gives null, which is stored as NULL. The
  // pointers stay good because calls no longer grows once events are added.
  const auto callOf = [&calls](int32_t call) -> const CallRow* {
    if (call < 0 || static_cast<size_t>(call) >= calls.size()) return nullptr;
    return &calls[static_cast<size_t>(call)];
  };
  for (const RecordedNewUser& n : r.newUsers) rows.addNewUser(n, callOf(n.call));
  for (const RecordedUpload& u : r.uploads) rows.addUpload(u, callOf(u.call));
  for (const RecordedDownload& d : r.downloads) rows.addDownload(d, callOf(d.call));
  for (const RecordedCounter& c : r.counters) rows.addCounter(c);
  if (r.netMail) rows.addNetMail(*r.netMail);
  rows.finish();
}

// The number the next call gets: as SQLite gives a row that names none.
int64_t firstNewCall(SqliteConnection& db) {
  // An empty table gives 0, so its first call becomes 1; a highest id of 41 gives 42. One read is
  // enough for a run, as the transaction keeps other writers out while the ids are counted up.
  SqliteStatement last = db.prepare("SELECT coalesce(max(call_id), 0) FROM calls");
  return last.step() ? last.integer(0) + 1 : 0;
}

}  // namespace

// The unnumbered parameters count on across the sixteen rows: for calls, with 7 columns, the
// second row starts at parameter 8 and the last ends at 112. The conflict clause of counters also
// works between rows of one statement: 3 and then 4 for the same day and name leave 7.
RunRows::RunRows(SqliteConnection& db, const RunRecord& run)
    : db_(db),
      runId_(insertRun(db, run)),
      nextCall_(firstNewCall(db)),
      calls_(db.prepare("INSERT OR FAIL INTO calls (call_id, run_id, caller_number, caller_text,"
                        " user_name, call_date, call_time) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             db.prepare("INSERT OR FAIL INTO calls (call_id, run_id, caller_number, caller_text,"
                        " user_name, call_date, call_time) VALUES " KESTREL_SIXTEEN_ROWS(
                            "(?, ?, ?, ?, ?, ?, ?)")),
             7),
      newUsers_(db.prepare("INSERT INTO new_users (run_id, call_id, day) VALUES (?1, ?2, ?3)")),
      uploads_(db.prepare("INSERT INTO uploads (run_id, call_id, day, file_name, description)"
                          " VALUES (?1, ?2, ?3, ?4, ?5)")),
      downloads_(
          db.prepare("INSERT OR FAIL INTO downloads (run_id, call_id, day, file_name, marked)"
                     " VALUES (?, ?, ?, ?, ?)"),
          db.prepare("INSERT OR FAIL INTO downloads (run_id, call_id, day, file_name, marked)"
                     " VALUES " KESTREL_SIXTEEN_ROWS("(?, ?, ?, ?, ?)")),
          5),
      counters_(db.prepare("INSERT OR FAIL INTO counters (run_id, day, name, value)"
                           " VALUES (?, ?, ?, ?)"
                           " ON CONFLICT (run_id, day, name) DO UPDATE"
                           " SET value = value + excluded.value"),
                db.prepare("INSERT OR FAIL INTO counters (run_id, day, name, value)"
                           " VALUES " KESTREL_SIXTEEN_ROWS(
                               "(?, ?, ?, ?)") " ON CONFLICT (run_id, day, name) DO UPDATE"
                                               " SET value = value + excluded.value"),
                4) {}

CallRow RunRows::addCall(const RecordedCall& c) {
  if (!isNew()) return {};
  // The id is given out here and not by SQLite, because the row may stay in the batch while
  // uploads and new users that name the call are inserted at once.
  const int64_t id = nextCall_++;
  calls_.integer(id).integer(runId_).integer(c.callerNumber).bytes(c.callerText);
  calls_.bytes(c.userName).text(c.date).text(c.time).endRow();
  totals_.addCall(c.date, c.userName);
  writeTotalsWhenFull();
  return {id, c.userName};
}

void RunRows::addNewUser(const RecordedNewUser& n, const CallRow* call) {
  if (!isNew()) return;
  newUsers_.bind(1, runId_);
  bindCall(newUsers_, 2, call);
  if (newUsers_.bindTextView(3, n.date).run()) totals_.addNewUser(n.date);
}

void RunRows::addUpload(const RecordedUpload& u, const CallRow* call) {
  if (!isNew()) return;
  uploads_.bind(1, runId_);
  bindCall(uploads_, 2, call);
  uploads_.bindTextView(3, u.date).bindBytesView(4, u.fileName).bindBytesView(5, u.description);
  if (uploads_.run()) totals_.addUpload(u.date, userOf(call));
  writeTotalsWhenFull();
}

void RunRows::addDownload(const RecordedDownload& d, const CallRow* call) {
  if (!isNew()) return;
  downloads_.integer(runId_);
  if (call == nullptr) {
    downloads_.null();
  } else {
    downloads_.integer(call->id);
  }
  downloads_.text(d.date).bytes(d.fileName).integer(d.marked ? 1 : 0).endRow();
  // Counted while the row may still be held; if its batch fails later, the rollback takes the
  // totals with it.
  totals_.addDownload(d.date, d.fileName, userOf(call));
  writeTotalsWhenFull();
}

void RunRows::addCounter(const RecordedCounter& c) {
  if (!isNew()) return;
  counters_.integer(runId_).text(c.date).text(c.name).integer(c.value).endRow();
}

void RunRows::addNetMail(const RecordedNetMail& f) {
  if (!isNew()) return;
  SqliteStatement insert = db_.prepare(
      "INSERT INTO netmail (run_id, last_run_date, last_run_total, imported, rejected, routed,"
      " passed_on) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  insert.bind(1, runId_).bindBytes(2, f.lastRunDate).bindBytes(3, f.lastRunTotal);
  insert.bindBytes(4, f.imported).bindBytes(5, f.rejected).bindBytes(6, f.routed);
  insert.bindBytes(7, f.passedOn).run();
}

void RunRows::writeTotalsWhenFull() {
  if (totals_.full()) totals_.write(db_);
}

void RunRows::finish() {
  if (!isNew()) return;
  // Must be done before another RunRows starts in the same transaction: that one takes its first
  // id from the calls table, and would give out the ids of calls still held here a second time.
  calls_.addHeld();
  downloads_.addHeld();
  counters_.addHeld();
  totals_.write(db_);
}

HistoryStatus recordRun(HistoryDatabase& history, const RunRecord& record) {
  return recordRuns(history, {record});
}

HistoryStatus recordRuns(HistoryDatabase& history, const std::vector<RunRecord>& records) {
  return recordRunsIf(history, records, [] { return true; });
}

HistoryStatus recordRunsIf(HistoryDatabase& history, const std::vector<RunRecord>& records,
                           const std::function<bool()>& mayRecord) {
  return recordInTransaction(history, [&records, &mayRecord](SqliteConnection& db) {
    // failed() is asked after mayRecord, so that a read that failed inside it also stops the
    // recording.
    if (!mayRecord() || db.failed()) return false;
    // A record whose key is already in, even from earlier in this list, is passed over and the
    // rest go on. The true below does not mean success; recordInTransaction looks for a failure on
    // the connection.
    for (const RunRecord& record : records) insertRows(db, record);
    return true;
  });
}

std::string newRunKey() {
  std::random_device random;
  std::string key;
  for (int part = 0; part < 4; ++part) {
    char text[9];
    // Zero padding keeps each part at 8 digits (255 becomes 000000ff), so four parts make 32; the
    // ninth char holds the terminator.
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(random()));
    key += text;
  }
  return key;
}

}  // namespace kestrel
