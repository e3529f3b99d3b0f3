// The outcome of a step that can end a program through the open-failure
// stop: either go on, or stop with the path and direction that failed.
#ifndef KESTREL_COMMON_STATUS_H_
#define KESTREL_COMMON_STATUS_H_

#include <string>
#include <utility>

#include "common/open_failure.h"

namespace kestrel {

class [[nodiscard]] Status {
 public:
  static Status ok() { return Status(); }
  static Status openFailure(std::string path, Direction direction) {
    Status s;
    s.failed_ = true;
    s.path_ = std::move(path);
    s.direction_ = direction;
    return s;
  }

  bool isOk() const { return !failed_; }
  // The path as the configuration or command line gave it.
  const std::string& path() const { return path_; }
  Direction direction() const { return direction_; }

 private:
  Status() = default;
  bool failed_ = false;
  std::string path_;
  Direction direction_ = Direction::kInput;
};

}  // namespace kestrel

#endif
