// The outcome of a step that can end a program through the open-failure
// stop: either go on, or stop with the path that failed and how: it could
// not be opened (in its direction), or it failed while it was read; with
// the reason shown on the line after the message.
#ifndef KESTREL_BOARD_STATUS_H_
#define KESTREL_BOARD_STATUS_H_

#include <string>
#include <utility>

#include "console/open_failure.h"
#include "platform/files.h"

namespace kestrel {

class [[nodiscard]] Status {
 public:
  enum class Kind { kOk, kOpenFailure, kReadFailure, kWriteFailure };

  static Status ok() { return Status(); }
  static Status openFailure(std::string path, Direction direction, std::string reason = {}) {
    return Status(Kind::kOpenFailure, std::move(path), direction, std::move(reason));
  }
  static Status readFailure(std::string path, std::string reason = {}) {
    return Status(Kind::kReadFailure, std::move(path), Direction::kInput, std::move(reason));
  }

  // An output that was opened but could not be written in full: the
  // program goes on with its other files and ends with exit code 1.
  static Status writeFailure(std::string path, std::string reason = {}) {
    return Status(Kind::kWriteFailure, std::move(path), Direction::kOutput, std::move(reason));
  }

  bool isOk() const { return kind_ == Kind::kOk; }
  Kind kind() const { return kind_; }
  // The path as the configuration or command line gave it.
  const std::string& path() const { return path_; }
  Direction direction() const { return direction_; }
  // Why it failed: the system's text, or the slip the suite found itself
  // (the file an output collides with, another user's link, an unmapped
  // drive); empty when not known.
  const std::string& reason() const { return reason_; }

 private:
  Status() = default;
  Status(Kind kind, std::string path, Direction direction, std::string reason)
      : kind_(kind), path_(std::move(path)), direction_(direction), reason_(std::move(reason)) {}
  Kind kind_ = Kind::kOk;
  std::string path_;
  Direction direction_ = Direction::kInput;
  std::string reason_;
};

// What reading an input gave, as a status naming it by shownPath.
inline Status inputStatus(ReadOutcome outcome, std::string shownPath, std::string reason = {}) {
  if (outcome == ReadOutcome::kRead) return Status::ok();
  if (outcome == ReadOutcome::kFailed)
    return Status::readFailure(std::move(shownPath), std::move(reason));
  return Status::openFailure(std::move(shownPath), Direction::kInput, std::move(reason));
}

// The row-7 message of a failed status (the open failure or the read
// failure for its path) and its reason on row 8.
inline void showFailure(Console& console, const Status& status) {
  if (status.kind() == Status::Kind::kReadFailure) {
    showReadFailure(console, status.path());
  } else if (status.kind() == Status::Kind::kWriteFailure) {
    showWriteFailure(console, status.path());
  } else {
    showOpenFailure(console, status.path(), status.direction());
  }
  showFailureReason(console, status.reason());
}

}  // namespace kestrel

#endif
