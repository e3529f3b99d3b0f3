// The one failure value of the history: which file and why. Every step
// that touches the history database returns it; only a program's top
// level turns it into its line and its exit code.
#ifndef KESTREL_HISTORY_HISTORY_STATUS_H_
#define KESTREL_HISTORY_HISTORY_STATUS_H_

#include <string>
#include <utility>

namespace kestrel {

class [[nodiscard]] HistoryStatus {
 public:
  enum class Kind {
    kOk,
    kMissing,       // no history file (readers only: a run creates one)
    kNotUsable,     // a directory, a FIFO, another user's link, unreadable
    kNotHistory,    // not SQLite, or SQLite without the history's tables
    kDamaged,       // PRAGMA quick_check found faults, or SQLite said so
    kNewerVersion,  // written by a later version of the suite
    kBusy,          // another program held it past the timeout
    kFailed,        // any other failure of SQLite or of the disk
    kBadRecord,     // a pending run record that does not read back
    kOverlap,       // an import that would overlap what is recorded
  };

  static HistoryStatus ok() { return HistoryStatus(); }
  static HistoryStatus failure(Kind kind, std::string path, std::string reason) {
    return HistoryStatus(kind, std::move(path), std::move(reason));
  }

  bool isOk() const { return kind_ == Kind::kOk; }
  Kind kind() const { return kind_; }
  // The file as the caller named it.
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  HistoryStatus() = default;
  HistoryStatus(Kind kind, std::string path, std::string reason)
      : kind_(kind), path_(std::move(path)), reason_(std::move(reason)) {}
  Kind kind_ = Kind::kOk;
  std::string path_;
  std::string reason_;
};

// The one line that tells a failure: "History file PATH: REASON".
std::string historyFailureLine(const HistoryStatus& status);

}  // namespace kestrel

#endif
