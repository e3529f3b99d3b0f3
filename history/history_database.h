// The history database file: opened only when it is what it should be,
// brought forward to this program's schema, and never written over when
// it is not.
#ifndef KESTREL_HISTORY_HISTORY_DATABASE_H_
#define KESTREL_HISTORY_HISTORY_DATABASE_H_

#include <optional>
#include <string>

#include "history/history_status.h"
#include "history/sqlite.h"

namespace kestrel {

// The history file of a board when KESTREL_HISTORY does not name one.
inline constexpr const char* kDefaultHistoryFile = "keshist.db";
// The value of KESTREL_HISTORY that keeps no history.
inline constexpr const char* kNoHistory = "none";

// The history file that KESTREL_HISTORY names (value: the variable's
// value, or null when it is not set): the default file when it is unset
// or empty; none for "none", which keeps no history.
std::optional<std::string> historyFileSetting(const char* value);

// How long a step waits for another program that holds the database
// (a reader's checkpoint, another writer) before it gives up as busy.
inline constexpr int kHistoryBusyTimeoutMs = 2000;

// kInspect opens a file without changing it (kestrel --check): one of an
// earlier version is not brought forward, and no file is left beside it.
class HistoryDatabase {
 public:
  enum class Use {
    kRecord,   // a missing file is created
    kRead,     // a missing file is a failure (kMissing)
    kInspect,  // as kRead, never brought forward and never written
    // A new file under a name of the program's own, which no other
    // program opens (history_build.h): a missing file is created; no
    // journal on disk and nothing flushed while it fills.
    kBuild,
  };

  // Opens the history at path. A failure names path and says why, and
  // leaves the file as it was:
  // - kMissing: no file (kRead only);
  // - kNotUsable: a directory, a FIFO or other non-regular file, a
  //   symbolic link of a user other than the one running or root, a file
  //   that cannot be opened;
  // - kNotHistory: not SQLite, or SQLite holding other tables;
  // - kNewerVersion: a schema version above this program's;
  // - kDamaged: SQLite found faults. kInspect checks the whole file
  //   (PRAGMA quick_check); kRecord the last pages of every table and
  //   index, where a run adds to them, and meets any other damage in the
  //   pages the run reads; kRead finds damage where it reads. Every page
  //   read has its cells checked (PRAGMA cell_size_check).
  // - kBusy: held by another program past the timeout.
  // A file of an earlier schema version is brought forward, step by step,
  // in one transaction.
  HistoryStatus open(const std::string& path, Use use);

  SqliteConnection& connection() { return connection_; }
  // The schema version the file had when it was opened.
  int64_t openedVersion() const { return version_; }
  const std::string& path() const { return path_; }

  // The status for the connection's first failure, naming the file.
  HistoryStatus failureStatus() const;

 private:
  static SqliteConnection::Access accessFor(const std::string& file, Use use);
  HistoryStatus checkLeavesNothing(const std::string& file, Use use);
  HistoryStatus checkVersion(int64_t& version);
  HistoryStatus checkWholeFile();
  HistoryStatus checkLastPages();
  HistoryStatus migrate(int64_t version, Use use);

  SqliteConnection connection_;
  std::string path_;
  int64_t version_ = 0;
};

// The file a program should open for the history, after the checks on
// its path: path itself, or the file that the user's own symbolic link
// names. A failure as HistoryDatabase::open describes for kMissing and
// kNotUsable; a missing file is no failure for kRecord.
HistoryStatus historyFileToOpen(const std::string& path, HistoryDatabase::Use use,
                                std::string& fileToOpen);

}  // namespace kestrel

#endif
