#include "history/history_database.h"

#include <sqlite3.h>

#include "history/schema.h"

namespace kestrel {
namespace {

using Kind = HistoryStatus::Kind;

HistoryStatus failure(Kind kind, const std::string& path, std::string reason) {
  return HistoryStatus::failure(kind, path, std::move(reason));
}

int64_t singleInteger(SqliteStatement statement) {
  return statement.step() ? statement.integer(0) : 0;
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
  const auto access = use == Use::kRecord    ? SqliteConnection::Access::kReadWriteCreate
                      : use == Use::kInspect ? SqliteConnection::Access::kReadOnly
                                             : SqliteConnection::Access::kReadWrite;
  if (!connection_.open(file, access, kHistoryBusyTimeoutMs)) return failureStatus();
  int64_t version = 0;
  if (HistoryStatus health = checkVersionAndHealth(version, use != Use::kRead); !health.isOk())
    return health;
  version_ = version;
  if (use == Use::kInspect) return HistoryStatus::ok();
  return migrate(version, use);
}

HistoryStatus HistoryDatabase::checkVersionAndHealth(int64_t& version, bool wholeCheck) {
  // The first read of the file is where SQLite finds it is no database.
  version = singleInteger(connection_.prepare("PRAGMA user_version"));
  if (connection_.failed()) return failureStatus();
  if (version > currentSchemaVersion())
    return failure(Kind::kNewerVersion, path_,
                   "it was written by a newer version of the suite (schema version " +
                       std::to_string(version) + "; this one knows up to " +
                       std::to_string(currentSchemaVersion()) + ")");
  // The whole check reads every page: a writer makes it before it adds to
  // the file; a reader meets damage in the pages it reads, as SQLite's
  // SQLITE_CORRUPT, and spends no time on the others.
  if (!wholeCheck) return HistoryStatus::ok();
  SqliteStatement check = connection_.prepare("PRAGMA quick_check");
  const std::string verdict = check.step() ? check.bytes(0) : std::string();
  if (connection_.failed()) return failureStatus();
  if (verdict != "ok")
    return failure(Kind::kDamaged, path_, "it is damaged (quick_check: " + verdict + ")");
  return HistoryStatus::ok();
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
