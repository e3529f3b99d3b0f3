// One lock for a board, whoever changes the files it keeps: kestrel for
// its whole run, and kesorder, which rewrites a tally in place. A kesorder
// run by hand during a kestrel run would otherwise put its sorted copy of
// the old tally over the new one while the resume position moved on.
//
// The lock is "kestrel.lck" in the directory of the kept files. kestrel
// names the descriptor of the lock it holds in the environment for the
// programs it starts; kesorder started by it works under that lock (it
// shares it, so it never waits for its own starter), and one run by hand
// takes the lock itself.
#ifndef KESTREL_BOARD_BOARD_LOCK_H_
#define KESTREL_BOARD_BOARD_LOCK_H_

#include <memory>
#include <string>

#include "platform/file_lock.h"
#include "platform/status.h"

namespace kestrel {

// The environment variable that holds the descriptor of a kestrel run's
// lock in the programs it starts.
inline constexpr const char* kBoardLockVariable = "KESTREL_LOCK_FD";

// The board's lock file for a kept file at path: "kestrel.lck" beside it.
std::string boardLockPathFor(const std::string& keptFilePath);

// The lock of the board whose kept file is at keptFilePath: the one the
// kestrel run that started this program holds, or else taken now (an
// existing lock file that this user may only read is locked as well).
// nullptr when another process holds it or it cannot be made.
std::unique_ptr<FileLock> takeBoardLockFor(const std::string& keptFilePath);

// Takes the lock at lockPath for a kestrel run and passes it on to the
// programs the run starts. nullptr as FileLock::acquire, with *why.
std::unique_ptr<FileLock> takeBoardLockForRun(const std::string& lockPath,
                                              LockRefusal* why = nullptr);

// What a run stops on when its lock at lockPath is refused. Only another
// process's lock is kRunLockMessage, with the holder on the line under it
// where the system tells ("Process 1234 (kestrel) holds kestrel.lck"); a
// lock file that cannot be opened or made (another user's, a read-only
// file system, a directory this user may not write) is the open failure
// of lockPath for Output, with the system's reason.
Status lockRefusalStatus(const std::string& lockPath, const LockRefusal& why);
// The line under kRunLockMessage for a lock that process holder holds;
// empty when the holder is not known.
std::string lockHolderText(const std::string& lockPath, const LockRefusal& why);

}  // namespace kestrel

#endif
