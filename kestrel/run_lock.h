// One kestrel run per board directory at a time. A run holds an exclusive
// lock on "kestrel.lck" in the current directory from before it reads or
// changes any file it keeps between runs until it ends, the programs it
// starts included: a run that is killed while kesorder rewrites the
// working tally leaves the lock held until kesorder is done too, so no
// next run meets its rename.
#ifndef KESTREL_KESTREL_RUN_LOCK_H_
#define KESTREL_KESTREL_RUN_LOCK_H_

#include <memory>

#include "board/board_lock.h"
#include "board/state_files.h"
#include "platform/file_lock.h"
#include "platform/result.h"

namespace kestrel {

// The board's lock, or the failure the run stops on: another run holds
// it (kRunLockMessage), or "kestrel.lck" cannot be opened or made (its
// open failure); see lockRefusalStatus. The programs the run starts are
// given it (board/board_lock.h).
inline Result<std::unique_ptr<FileLock>> acquireRunLock() {
  LockRefusal why;
  if (auto lock = takeBoardLockForRun(kRunLockFile, &why)) return lock;
  return lockRefusalStatus(kRunLockFile, why);
}

// The board's lock looked at without taking it.
inline FileLockState probeRunLock() { return probeFileLock(kRunLockFile); }
// The board's lock opened and locked as a run does it, and let go at once
// (kestrel --check): nothing when a run would take it.
inline std::optional<LockRefusal> tryRunLock() { return tryFileLock(kRunLockFile); }

}  // namespace kestrel

#endif
