#include "history/history_build.h"

#include "history/schema.h"
#include "platform/files.h"
#include "platform/freed_memory.h"

namespace kestrel {
namespace {

// The build and the files SQLite keeps beside it: a stale log of a
// build stopped while its last steps ran would be replayed into the next.
void removeBuild(const std::string& build) {
  for (const char* end : {"", "-journal", "-wal", "-shm"}) removeFile(build + end);
}

HistoryStatus fillBuild(const std::string& build,
                        const std::function<HistoryStatus(HistoryDatabase&)>& fill) {
  HistoryDatabase history;
  if (HistoryStatus opened = history.open(build, HistoryDatabase::Use::kBuild); !opened.isOk())
    return opened;
  SqliteConnection& db = history.connection();
  if (!db.execute("BEGIN IMMEDIATE") || !db.executeSchemaStep(dropSchemaIndexes()))
    return history.failureStatus();
  if (HistoryStatus filled = fill(history); !filled.isOk()) return filled;
  // The fill's counts are freed: the sorts of the indexes take their
  // place rather than as much again. SQLite sorts an index in memory up
  // to the page cache's size before it writes a sorted part to a file;
  // 4 MiB sort a 1 GiB log's indexes about as fast as 8 and hold 5 MB less.
  giveBackFreedMemory();
  db.execute("PRAGMA cache_size = -4096");
  if (!db.executeSchemaStep(makeSchemaIndexes()) || !db.execute("COMMIT"))
    return history.failureStatus();
  // Readers then never wait for a run, nor a run for them, as in a file
  // that a run makes in place. SQLite answers with the mode it is in.
  SqliteStatement wal = db.prepare("PRAGMA journal_mode = WAL");
  if (!wal.step() || wal.bytes(0) != "wal")
    return db.failed() ? history.failureStatus()
                       : HistoryStatus::failure(HistoryStatus::Kind::kFailed, build,
                                                "the write-ahead log could not be turned on");
  return HistoryStatus::ok();
}

}  // namespace

std::string historyBuildPath(const std::string& path) { return path + ".new"; }

HistoryStatus buildHistory(const std::string& path,
                           const std::function<HistoryStatus(HistoryDatabase&)>& fill) {
  const std::string build = historyBuildPath(path);
  removeBuild(build);
  HistoryStatus status = fillBuild(build, fill);
  if (status.isOk()) {
    if (const Status placed = placeNewFile(build, path); !placed.isOk())
      status = HistoryStatus::failure(HistoryStatus::Kind::kNotUsable, path, placed.reason());
  }
  if (!status.isOk()) removeBuild(build);
  return status;
}

}  // namespace kestrel
