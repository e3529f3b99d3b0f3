/*
 * Places the board's lock file beside the kept files, takes the lock for a tool or for a whole
 * run, and turns a refusal into the Status to show. The caller owns the FileLock it gets, or has
 * nullptr.
 */
#include "board/board_lock.h"

#include "board/state_files.h"
#include "platform/files.h"
#include "text/path_parts.h"

namespace kestrel {

std::string boardLockPathFor(const std::string& keptFilePath) {
  const std::string directory = directoryOf(keptFilePath);
  // The bare name is kept, without "./" before it. Below, "/data" gives "/data/kestrel.lck", and
  // "/" gives "/kestrel.lck" with no doubled slash.
  if (directory == ".") return kRunLockFile;
  return directory + (directory == "/" ? "" : "/") + kRunLockFile;
}

std::unique_ptr<FileLock> takeBoardLockFor(const std::string& keptFilePath) {
  const std::string lockPath = boardLockPathFor(keptFilePath);
  if (auto shared = FileLock::inherited(kBoardLockVariable, lockPath)) return shared;
  if (auto lock = FileLock::acquire(lockPath)) return lock;
  return FileLock::acquireExisting(lockPath);
}

std::unique_ptr<FileLock> takeBoardLockForRun(const std::string& lockPath, LockRefusal* why) {
  auto lock = FileLock::acquire(lockPath, why);
  if (lock) lock->passToChildren(kBoardLockVariable);
  return lock;
}

std::string lockHolderText(const std::string& lockPath, const LockRefusal& why) {
  if (why.holder == 0) return {};
  std::string text = "Process " + std::to_string(why.holder);
  if (!why.holderName.empty()) text += " (" + why.holderName + ")";
  return text + " holds " + lockPath;
}

Status lockRefusalStatus(const std::string& lockPath, const LockRefusal& why) {
  // why.held tells another process's lock from a file that could not be opened; why.error is used
  // only for the latter.
  if (why.held) return Status::lockFailure(lockPath, lockHolderText(lockPath, why));
  return Status::openFailure(lockPath, Direction::kOutput, systemErrorText(why.error));
}

}  // namespace kestrel
