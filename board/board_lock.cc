#include "board/board_lock.h"

#include "board/state_files.h"
#include "text/path_parts.h"

namespace kestrel {

std::string boardLockPathFor(const std::string& keptFilePath) {
  const std::string directory = directoryOf(keptFilePath);
  if (directory == ".") return kRunLockFile;
  return directory + (directory == "/" ? "" : "/") + kRunLockFile;
}

std::unique_ptr<FileLock> takeBoardLockFor(const std::string& keptFilePath) {
  const std::string lockPath = boardLockPathFor(keptFilePath);
  if (auto shared = FileLock::inherited(kBoardLockVariable, lockPath)) return shared;
  if (auto lock = FileLock::acquire(lockPath)) return lock;
  return FileLock::acquireExisting(lockPath);
}

std::unique_ptr<FileLock> takeBoardLockForRun(const std::string& lockPath) {
  auto lock = FileLock::acquire(lockPath);
  if (lock) lock->passToChildren(kBoardLockVariable);
  return lock;
}

}  // namespace kestrel
