#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kestrel/run_lock.h"

namespace kestrel {
namespace {

// flock on a regular file, retried when a signal interrupts it; true when
// the lock is taken.
bool tryLock(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    errno = EINVAL;
    return false;
  }
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

std::unique_ptr<RunLock> RunLock::acquire() {
  // Inherited by the programs the run starts (no O_CLOEXEC): a run that is
  // killed while kesorder rewrites the working tally leaves the lock held
  // until kesorder is done too, so no next run meets its rename. A planted
  // link is not followed.
  const int fd = ::open(kRunLockFile, O_RDWR | O_CREAT | O_NOFOLLOW, 0666);
  if (fd < 0) return nullptr;
  if (!tryLock(fd)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<RunLock>(new RunLock(fd));
}

RunLock::~RunLock() { ::close(fd_); }

RunLockState probeRunLock() {
  const int fd = ::open(kRunLockFile, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT ? RunLockState::kFree : RunLockState::kUnusable;
  RunLockState state = RunLockState::kFree;
  if (!tryLock(fd)) state = errno == EWOULDBLOCK ? RunLockState::kHeld : RunLockState::kUnusable;
  ::close(fd);  // also lets go of the lock just taken
  return state;
}

}  // namespace kestrel
