#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/file_lock.h"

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

std::unique_ptr<FileLock> FileLock::acquire(const std::string& path) {
  // Inherited by the programs this process starts (no O_CLOEXEC): a run
  // that is killed while its child rewrites a kept file leaves the lock
  // held until the child is done too. A planted link is not followed.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0666);
  if (fd < 0) return nullptr;
  if (!tryLock(fd)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<FileLock>(new FileLock(fd));
}

FileLock::~FileLock() { ::close(fd_); }

FileLockState probeFileLock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT ? FileLockState::kFree : FileLockState::kUnusable;
  FileLockState state = FileLockState::kFree;
  if (!tryLock(fd)) state = errno == EWOULDBLOCK ? FileLockState::kHeld : FileLockState::kUnusable;
  ::close(fd);  // also lets go of the lock just taken
  return state;
}

}  // namespace kestrel
