// The outcome of a step that can end a program through the open-failure
// stop: either go on, or stop with the path that failed and how: it could
// not be opened (in its direction), or it failed while it was read.
#ifndef KESTREL_COMMON_STATUS_H_
#define KESTREL_COMMON_STATUS_H_

#include <string>
#include <utility>

#include "common/files.h"
#include "common/open_failure.h"

namespace kestrel {

class [[nodiscard]] Status {
 public:
  enum class Kind { kOk, kOpenFailure, kReadFailure };

  static Status ok() { return Status(); }
  static Status openFailure(std::string path, Direction direction) {
    return Status(Kind::kOpenFailure, std::move(path), direction);
  }
  static Status readFailure(std::string path) {
    return Status(Kind::kReadFailure, std::move(path), Direction::kInput);
  }

  bool isOk() const { return kind_ == Kind::kOk; }
  Kind kind() const { return kind_; }
  // The path as the configuration or command line gave it.
  const std::string& path() const { return path_; }
  Direction direction() const { return direction_; }

 private:
  Status() = default;
  Status(Kind kind, std::string path, Direction direction)
      : kind_(kind), path_(std::move(path)), direction_(direction) {}
  Kind kind_ = Kind::kOk;
  std::string path_;
  Direction direction_ = Direction::kInput;
};

// What reading an input gave, as a status naming it by shownPath.
inline Status inputStatus(ReadOutcome outcome, std::string shownPath) {
  if (outcome == ReadOutcome::kRead) return Status::ok();
  if (outcome == ReadOutcome::kFailed) return Status::readFailure(std::move(shownPath));
  return Status::openFailure(std::move(shownPath), Direction::kInput);
}

// The row-7 message of a failed status: the open failure or the read
// failure for its path.
inline void showFailure(Console& console, const Status& status) {
  if (status.kind() == Status::Kind::kReadFailure) {
    showReadFailure(console, status.path());
  } else {
    showOpenFailure(console, status.path(), status.direction());
  }
}

}  // namespace kestrel

#endif
