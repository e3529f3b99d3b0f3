#include "history/history_database.h"

#include <sqlite3.h>

#include <memory>

#include "history/schema.h"
#include "platform/files.h"

namespace kestrel {
namespace {

using Kind = HistoryStatus::Kind;

HistoryStatus failure(Kind kind, const std::string& path, std::string reason) {
  return HistoryStatus::failure(kind, path, std::move(reason));
}

int64_t singleInteger(SqliteStatement statement) {
  return statement.step() ? statement.integer(0) : 0;
}

// The file's header says it keeps a write-ahead log (its read and write
// versions, bytes 18 and 19, are 2).
bool keepsWriteAheadLog(const std::string& file) {
  Result<std::unique_ptr<ByteSource>> opened = openInputFile(file);
  char versions[2] = {};
  return opened.isOk() && (*opened)->readAt(18, versions, 2) == 2 && versions[0] == 2 &&
         versions[1] == 2;
}

}  // namespace

HistoryStatus HistoryDatabase::failureStatus() const {
  const std::string& text = connection_.errorText();
  switch (connection_.errorCode()) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return failure(Kind::kBusy, path_, "another program holds it (" + text + ")");
    case SQLITE_NOTADB:
      return failure(Kind::kNotHistory, path_, "it is not an SQLite database");
    case SQLITE_CORRUPT:
      return failure(Kind::kDamaged, path_, "it is damaged (" + text + ")");
    case SQLITE_FULL:
      return failure(Kind::kFailed, path_, "the disk is full");
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
      return failure(Kind::kNotUsable, path_, "it cannot be written (" + text + ")");
    default:
      return failure(Kind::kFailed, path_, text);
  }
}

HistoryStatus HistoryDatabase::open(const std::string& path, Use use) {
  path_ = path;
  std::string file;
  if (HistoryStatus checked = historyFileToOpen(path, use, file); !checked.isOk()) return checked;
  if (!connection_.open(file, accessFor(file, use), kHistoryBusyTimeoutMs)) return failureStatus();
  if (HistoryStatus kept = checkLeavesNothing(file, use); !kept.isOk()) return kept;
  // SQLite then checks the cells of every page it reads, so that a
  // damaged page is reported (SQLITE_CORRUPT) before a run writes to it.
  connection_.execute("PRAGMA cell_size_check = ON");
  int64_t version = 0;
  if (HistoryStatus known = checkVersion(version); !known.isOk()) return known;
  version_ = version;
  if (use == Use::kInspect) return checkWholeFile();
  if (HistoryStatus moved = migrate(version, use); !moved.isOk()) return moved;
  if (use == Use::kRead) return HistoryStatus::ok();
  // A run adds its rows near the end of each table and index, and its
  // totals in the order of their key: 8 MiB of page cache hold what it
  // touches again (SQLite's 2 MiB made a 1 GiB log's run read pages over
  // and over when it still had an index in the order of the names; 32
  // MiB gave no more speed than 8 since that index went).
  connection_.execute("PRAGMA cache_size = -8192");
  // A statement of sixteen totals keeps the pages it changes until it
  // ends, to undo itself should it stop half-way: in memory (at most what
  // sixteen rows touch), not in a file written a page at a time (on a
  // night over a history of 29, 300,000 writes). Nothing else of a run
  // uses SQLite's temporary store; a build's journal is in memory anyway.
  if (use == Use::kRecord) connection_.execute("PRAGMA temp_store = MEMORY");
  if (use == Use::kRecord) return checkLastPages();
  // The builder flushes the file once, whole, before it puts it in place.
  connection_.execute("PRAGMA synchronous = OFF");
  return connection_.failed() ? failureStatus() : HistoryStatus::ok();
}

HistoryStatus HistoryDatabase::checkLeavesNothing(const std::string& file, Use use) {
  // SQLite's first read of a file in WAL mode makes its -wal and -shm
  // files, and only a connection that may write the file removes them
  // when it closes. A reader that may not (another user of the board's
  // group, say) would leave them behind as its own, with the file's
  // mode, and no run of the board's user could write them or so record
  // again. Such a reader reads only while they are there (a program of
  // the board has the file open).
  const bool reader = use == Use::kRead || use == Use::kInspect;
  if (!reader || !connection_.isReadOnly() || fileExists(file + "-shm") ||
      !keepsWriteAheadLog(file))
    return HistoryStatus::ok();
  return failure(Kind::kNotUsable, path_,
                 "this user may not write it, and reading it would leave its -wal and -shm "
                 "files beside it, which the board's runs could not write; read it as the "
                 "board's user");
}

SqliteConnection::Access HistoryDatabase::accessFor(const std::string& file, Use use) {
  if (use == Use::kRecord || use == Use::kBuild) return SqliteConnection::Access::kReadWriteCreate;
  if (use == Use::kRead) return SqliteConnection::Access::kReadWrite;
  // A read-only connection leaves behind the -wal and -shm files that it
  // made; the last connection that may write removes them as it closes.
  // So an inspection that finds neither opens the file for writing (and
  // writes nothing); one that finds another program's leaves them to it.
  if (!fileExists(file + "-wal") && !fileExists(file + "-shm"))
    return SqliteConnection::Access::kReadWrite;
  return SqliteConnection::Access::kReadOnly;
}

HistoryStatus HistoryDatabase::checkVersion(int64_t& version) {
  // The first read of the file is where SQLite finds it is no database.
  version = singleInteger(connection_.prepare("PRAGMA user_version"));
  if (connection_.failed()) return failureStatus();
  if (version > currentSchemaVersion())
    return failure(Kind::kNewerVersion, path_,
                   "it was written by a newer version of the suite (schema version " +
                       std::to_string(version) + "; this one knows up to " +
                       std::to_string(currentSchemaVersion()) + ")");
  return HistoryStatus::ok();
}

HistoryStatus HistoryDatabase::checkWholeFile() {
  SqliteStatement check = connection_.prepare("PRAGMA quick_check");
  const std::string verdict = check.step() ? check.bytes(0) : std::string();
  if (connection_.failed()) return failureStatus();
  if (verdict != "ok")
    return failure(Kind::kDamaged, path_, "it is damaged (quick_check: " + verdict + ")");
  return HistoryStatus::ok();
}

HistoryStatus HistoryDatabase::checkLastPages() {
  // The last entry of every table and index: the pages from the root to
  // the end of each, where a run adds its rows. Reading a few pages a
  // table, it costs the same however long the history has grown.
  singleInteger(connection_.prepare(
      "SELECT (SELECT max(run_id) FROM runs), (SELECT max(run_key) FROM runs),"
      " (SELECT max(run_date) FROM runs), (SELECT max(call_id) FROM calls),"
      " (SELECT max(call_date) FROM calls), (SELECT max(caller_number) FROM calls),"
      " (SELECT max(rowid) FROM new_users), (SELECT max(rowid) FROM uploads),"
      " (SELECT max(day) FROM uploads), (SELECT max(rowid) FROM downloads),"
      " (SELECT max(day) FROM downloads), (SELECT max(run_id) FROM counters),"
      " (SELECT max(day) FROM counters), (SELECT max(run_id) FROM netmail),"
      " (SELECT max(day) FROM day_totals), (SELECT max(list) FROM top_totals),"
      " (SELECT list FROM top_totals NOT INDEXED ORDER BY list DESC, period DESC, name DESC"
      " LIMIT 1)"));
  return connection_.failed() ? failureStatus() : HistoryStatus::ok();
}

HistoryStatus HistoryDatabase::migrate(int64_t version, Use use) {
  if (version == currentSchemaVersion()) return HistoryStatus::ok();
  if (version == 0) {
    // Version 0 is a new file; a database with tables of its own is
    // somebody else's and is left alone.
    if (singleInteger(connection_.prepare("SELECT count(*) FROM sqlite_master")) > 0)
      return failure(Kind::kNotHistory, path_, "it is an SQLite database of something else");
    // Readers then never wait for a run, nor a run for them.
    if (use == Use::kRecord) connection_.execute("PRAGMA journal_mode = WAL");
    // A file being built is new: its pages need no journal, those of
    // the schema aside, which a journal in memory holds.
    if (use == Use::kBuild) connection_.execute("PRAGMA journal_mode = MEMORY");
  }
  // Another program may have brought it forward meanwhile: read the
  // version again inside the transaction.
  connection_.execute("BEGIN IMMEDIATE");
  version = singleInteger(connection_.prepare("PRAGMA user_version"));
  const auto steps = schemaSteps();
  for (auto step = static_cast<size_t>(version); step < steps.size(); ++step)
    connection_.executeSchemaStep(steps[step]);
  connection_.execute("COMMIT");
  if (!connection_.failed()) return HistoryStatus::ok();
  HistoryStatus status = failureStatus();
  connection_.clearFailure();
  connection_.execute("ROLLBACK");
  return status;
}

}  // namespace kestrel
