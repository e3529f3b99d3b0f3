#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string_view>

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

std::unique_ptr<FileLock> FileLock::inherited(const char* variable, const std::string& path) {
  const char* text = std::getenv(variable);
  if (text == nullptr) return nullptr;
  const std::string_view digits(text);
  int fd = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
  if (error != std::errc() || end != digits.data() + digits.size() || fd < 0) return nullptr;
  struct stat given, named;
  if (::fstat(fd, &given) != 0 || ::lstat(path.c_str(), &named) != 0 ||
      given.st_dev != named.st_dev || given.st_ino != named.st_ino || !tryLock(fd)) {
    return nullptr;
  }
  // A copy of it: the descriptor given stays open as it was.
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return nullptr;
  return std::unique_ptr<FileLock>(new FileLock(copy));
}

void FileLock::passToChildren(const char* variable) const {
  ::setenv(variable, std::to_string(fd_).c_str(), 1);
}

std::unique_ptr<FileLock> FileLock::acquireExisting(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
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
