// One kestrel run per board directory at a time. A run holds an exclusive
// lock on "kestrel.lck" in the current directory from before it reads or
// changes any file it keeps between runs until it ends, the programs it
// starts included. The file itself stays: deleting it would let a third
// run take a new file's lock while the second still holds the old one.
#ifndef KESTREL_KESTREL_RUN_LOCK_H_
#define KESTREL_KESTREL_RUN_LOCK_H_

#include <memory>

#include "common/state_files.h"

namespace kestrel {

// Shown on row 7 when the lock is taken (or cannot be made); the run then
// changes nothing and ends with exit code 1.
inline constexpr const char* kRunLockMessage = "Another kestrel run is working in this directory";

class RunLock {
 public:
  // The lock, or nullptr when another process holds it or "kestrel.lck"
  // cannot be opened or locked (a directory, a read-only directory).
  static std::unique_ptr<RunLock> acquire();
  ~RunLock();
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;

 private:
  explicit RunLock(int fd) : fd_(fd) {}
  int fd_;
};

enum class RunLockState {
  kFree,      // no run holds it (or the file does not exist yet)
  kHeld,      // a run is working in this directory now
  kUnusable,  // "kestrel.lck" exists but cannot be opened or locked
};
// Looks at the lock without taking it and without creating the file.
RunLockState probeRunLock();

}  // namespace kestrel

#endif
