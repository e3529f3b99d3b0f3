// The one error value of the suite: ok, or what failed (the kind), on
// which path (as the configuration or command line gave it) and why (the
// system's reason, or the slip the suite found itself). A program either
// stops on it (an open or read failure, a collision, the lock) or goes on
// with its other files and ends with exit code 1 (a write failure). The
// value does not draw itself: board/failure_rows.h shows it on the
// console.
#ifndef KESTREL_PLATFORM_STATUS_H_
#define KESTREL_PLATFORM_STATUS_H_

#include <optional>
#include <string>
#include <utility>

#include "console/open_failure.h"

namespace kestrel {

// The lines of the configuration file (board/config_line.h): the error
// value names the line a path came from without knowing what the lines
// are.
enum class ConfigLine : int;

class [[nodiscard]] Status {
 public:
  enum class Kind {
    kOk,
    kOpenFailure,   // could not be opened, in its direction
    kReadFailure,   // opened, but a read failed: what was read is not the whole file
    kWriteFailure,  // opened, but not written in full
    kCollision,     // an output that is another file of the configuration
    kLockFailure,   // another run holds the lock, or it could not be taken
    kBoardFault,    // the board's files are such that the run cannot be right
  };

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

  // The output of a configuration line that names another file the
  // suite reads or writes; reason says which (collisionText).
  static Status collision(std::string path, std::string reason) {
    return Status(Kind::kCollision, std::move(path), Direction::kOutput, std::move(reason));
  }
  // Another process holds the lock at path; reason names it where known.
  static Status lockFailure(std::string path, std::string reason = {}) {
    return Status(Kind::kLockFailure, std::move(path), Direction::kOutput, std::move(reason));
  }

  // A fault of the board's files that the run names in one line (reason)
  // about the file at path: a log that a Ctrl-Z cuts short, kept files
  // that cannot tell what was counted, another board's log. The run stops
  // on it or goes on and ends with exit code 1, as the step says.
  static Status boardFault(std::string path, std::string line) {
    return Status(Kind::kBoardFault, std::move(path), Direction::kInput, std::move(line));
  }

  // The same failure, named by the path as the configuration or command
  // line gave it (a failure of the resolved path).
  Status shownAs(std::string shownPath) const {
    Status named = *this;
    named.path_ = std::move(shownPath);
    return named;
  }

  bool isOk() const { return kind_ == Kind::kOk; }
  Kind kind() const { return kind_; }
  bool is(Kind kind) const { return kind_ == kind; }
  // The path as the configuration or command line gave it.
  const std::string& path() const { return path_; }
  Direction direction() const { return direction_; }
  // Why it failed: the system's text, or the slip the suite found itself
  // (the file an output collides with, another user's link, an unmapped
  // drive); empty when not known.
  const std::string& reason() const { return reason_; }
  // The configuration line the path came from, where it came from one.
  std::optional<ConfigLine> line() const { return line_; }
  // The same failure, its path named by configuration line.
  Status fromLine(ConfigLine line) const {
    Status status = *this;
    if (!status.isOk()) status.line_ = line;
    return status;
  }

 private:
  Status() = default;
  Status(Kind kind, std::string path, Direction direction, std::string reason)
      : kind_(kind), path_(std::move(path)), direction_(direction), reason_(std::move(reason)) {}
  Kind kind_ = Kind::kOk;
  std::string path_;
  Direction direction_ = Direction::kInput;
  std::string reason_;
  std::optional<ConfigLine> line_;
};

}  // namespace kestrel

#endif
