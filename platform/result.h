// What a step that can stop a program gives back: the value it made, or
// the failure (a Status that is not ok) that stops the program.
#ifndef KESTREL_PLATFORM_RESULT_H_
#define KESTREL_PLATFORM_RESULT_H_

#include <optional>
#include <utility>

#include "platform/status.h"

namespace kestrel {

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  // failure must not be ok.
  Result(Status failure) : status_(std::move(failure)) {}

  bool isOk() const { return value_.has_value(); }
  // Status::ok() while there is a value.
  const Status& status() const { return status_; }

  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  std::optional<T> value_;
  Status status_ = Status::ok();
};

}  // namespace kestrel

#endif
