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

namespace kestrel {

// The board's lock, or nullptr when another run holds it or "kestrel.lck"
// cannot be opened or locked (then Status::lockFailure(kRunLockFile)
// shows kRunLockMessage).
// The programs the run starts are given it (board/board_lock.h).
inline std::unique_ptr<FileLock> acquireRunLock() { return takeBoardLockForRun(kRunLockFile); }

// The board's lock looked at without taking it, for kestrel --check.
inline FileLockState probeRunLock() { return probeFileLock(kRunLockFile); }

}  // namespace kestrel

#endif
