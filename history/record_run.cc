#include "history/record_run.h"

#include <cstdio>
#include <random>
#include <vector>

#include "history/run_totals.h"

namespace kestrel {
namespace {

// The call's row id, or NULL for the lines before any caller record.
void bindCall(SqliteStatement& statement, int index, const std::vector<int64_t>& callIds,
              int32_t call) {
  if (call < 0 || static_cast<size_t>(call) >= callIds.size()) {
    statement.bindNull(index);
  } else {
    statement.bind(index, callIds[static_cast<size_t>(call)]);
  }
}

// True when the run was new; false when its key was recorded before (or
// the insert failed, which the connection keeps).
bool insertRun(SqliteConnection& db, const RunRecord& r) {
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
  return insert.run() && db.changes() == 1;
}

std::vector<int64_t> insertCalls(SqliteConnection& db, int64_t runId, const RunRecord& r) {
  SqliteStatement insert = db.prepare(
      "INSERT INTO calls (run_id, caller_number, caller_text, user_name, call_date, call_time)"
      " VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  std::vector<int64_t> ids;
  ids.reserve(r.calls.size());
  for (const RecordedCall& c : r.calls) {
    insert.bind(1, runId).bind(2, c.callerNumber).bindBytes(3, c.callerText);
    insert.bindBytes(4, c.userName).bindText(5, c.date).bindText(6, c.time);
    if (!insert.run()) break;
    ids.push_back(db.lastInsertId());
  }
  return ids;
}

void insertNewUsers(SqliteConnection& db, int64_t runId, const RunRecord& r,
                    const std::vector<int64_t>& callIds) {
  SqliteStatement insert =
      db.prepare("INSERT INTO new_users (run_id, call_id, day) VALUES (?1, ?2, ?3)");
  for (const RecordedNewUser& n : r.newUsers) {
    insert.bind(1, runId);
    bindCall(insert, 2, callIds, n.call);
    if (!insert.bindText(3, n.date).run()) return;
  }
}

void insertUploads(SqliteConnection& db, int64_t runId, const RunRecord& r,
                   const std::vector<int64_t>& callIds) {
  SqliteStatement insert = db.prepare(
      "INSERT INTO uploads (run_id, call_id, day, file_name, description)"
      " VALUES (?1, ?2, ?3, ?4, ?5)");
  for (const RecordedUpload& u : r.uploads) {
    insert.bind(1, runId);
    bindCall(insert, 2, callIds, u.call);
    insert.bindText(3, u.date).bindBytes(4, u.fileName).bindBytes(5, u.description);
    if (!insert.run()) return;
  }
}

void insertDownloads(SqliteConnection& db, int64_t runId, const RunRecord& r,
                     const std::vector<int64_t>& callIds) {
  SqliteStatement insert = db.prepare(
      "INSERT INTO downloads (run_id, call_id, day, file_name, marked) VALUES (?1, ?2, ?3, ?4, "
      "?5)");
  for (const RecordedDownload& d : r.downloads) {
    insert.bind(1, runId);
    bindCall(insert, 2, callIds, d.call);
    insert.bindText(3, d.date).bindBytes(4, d.fileName).bind(5, d.marked ? 1 : 0);
    if (!insert.run()) return;
  }
}

// A counter named twice for one day is added up, not refused.
void insertCounters(SqliteConnection& db, int64_t runId, const RunRecord& r) {
  SqliteStatement insert = db.prepare(
      "INSERT INTO counters (run_id, day, name, value) VALUES (?1, ?2, ?3, ?4)"
      " ON CONFLICT (run_id, day, name) DO UPDATE SET value = value + excluded.value");
  for (const RecordedCounter& c : r.counters) {
    insert.bind(1, runId).bindText(2, c.date).bindText(3, c.name).bind(4, c.value);
    if (!insert.run()) return;
  }
}

void insertNetMail(SqliteConnection& db, int64_t runId, const RunRecord& r) {
  if (!r.netMail) return;
  SqliteStatement insert = db.prepare(
      "INSERT INTO netmail (run_id, last_run_date, last_run_total, imported, rejected, routed,"
      " passed_on) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
  const RecordedNetMail& f = *r.netMail;
  insert.bind(1, runId).bindBytes(2, f.lastRunDate).bindBytes(3, f.lastRunTotal);
  insert.bindBytes(4, f.imported).bindBytes(5, f.rejected).bindBytes(6, f.routed);
  insert.bindBytes(7, f.passedOn).run();
}

void insertRows(SqliteConnection& db, const RunRecord& r) {
  const int64_t runId = db.lastInsertId();
  const std::vector<int64_t> callIds = insertCalls(db, runId, r);
  insertNewUsers(db, runId, r, callIds);
  insertUploads(db, runId, r, callIds);
  insertDownloads(db, runId, r, callIds);
  insertCounters(db, runId, r);
  insertNetMail(db, runId, r);
  addRunTotals(db, r);
}

}  // namespace

HistoryStatus recordRun(HistoryDatabase& history, const RunRecord& record) {
  return recordRuns(history, {record});
}

HistoryStatus recordRuns(HistoryDatabase& history, const std::vector<RunRecord>& records) {
  SqliteConnection& db = history.connection();
  db.clearFailure();
  // A run of a whole year's log adds millions of index entries in no
  // order: with SQLite's 2 MiB of page cache every few of them read a page
  // again (117 s for a 1 GiB log), with 32 MiB far fewer (36 s).
  db.execute("PRAGMA cache_size = -32768");
  if (!db.execute("BEGIN IMMEDIATE")) return history.failureStatus();
  for (const RunRecord& record : records)
    if (insertRun(db, record)) insertRows(db, record);
  db.execute("COMMIT");
  if (!db.failed()) return HistoryStatus::ok();
  HistoryStatus status = history.failureStatus();
  db.clearFailure();
  db.execute("ROLLBACK");
  db.clearFailure();
  return status;
}

std::string newRunKey() {
  std::random_device random;
  std::string key;
  for (int part = 0; part < 4; ++part) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(random()));
    key += text;
  }
  return key;
}

}  // namespace kestrel
