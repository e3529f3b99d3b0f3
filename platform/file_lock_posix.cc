#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/file_lock.h"
#include "text/path_parts.h"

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

// The process that /proc/locks names as holding a
// lock on the file of fd ("1: FLOCK  ADVISORY  WRITE 1234 08:02:131073 0
// EOF"; a waiter's line has "->" before its type). 0 when none is named.
long lockHolder(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return 0;
  std::FILE* locks = std::fopen("/proc/locks", "re");
  if (locks == nullptr) return 0;
  long holder = 0;
  char line[256];
  while (holder == 0 && std::fgets(line, sizeof line, locks) != nullptr) {
    char type[16];
    long pid = 0;
    unsigned deviceMajor = 0, deviceMinor = 0;
    unsigned long inode = 0;
    if (std::sscanf(line, "%*d: %15s %*s %*s %ld %x:%x:%lu", type, &pid, &deviceMajor, &deviceMinor,
                    &inode) != 5 ||
        std::string_view(type) == "->")
      continue;
    if (deviceMajor == major(info.st_dev) && deviceMinor == minor(info.st_dev) &&
        inode == info.st_ino)
      holder = pid;
  }
  std::fclose(locks);
  return holder;
}

// The command name of process pid ("kestrel"); empty when not known.
std::string processName(long pid) {
  std::FILE* comm = std::fopen(("/proc/" + std::to_string(pid) + "/comm").c_str(), "re");
  if (comm == nullptr) return {};
  char name[64] = {};
  const bool read = std::fgets(name, sizeof name, comm) != nullptr;
  std::fclose(comm);
  std::string text = read ? name : "";
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

LockRefusal refusal(int error) {
  LockRefusal why;
  why.error = error;
  return why;
}

// Locks fd, or says why not; fd stays open either way.
std::optional<LockRefusal> lockOrRefusal(int fd) {
  if (tryLock(fd)) return std::nullopt;
  if (errno != EWOULDBLOCK) return refusal(errno);
  LockRefusal why;
  why.held = true;
  why.holder = lockHolder(fd);
  if (why.holder != 0) why.holderName = processName(why.holder);
  return why;
}

}  // namespace

std::unique_ptr<FileLock> FileLock::acquire(const std::string& path, LockRefusal* why) {
  // Inherited by the programs this process starts (no O_CLOEXEC): a run
  // that is killed while its child rewrites a kept file leaves the lock
  // held until the child is done too. A planted link is not followed.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW, 0666);
  std::optional<LockRefusal> refused = fd < 0 ? refusal(errno) : lockOrRefusal(fd);
  if (!refused) return std::unique_ptr<FileLock>(new FileLock(fd));
  if (fd >= 0) ::close(fd);
  if (why != nullptr) *why = *refused;
  return nullptr;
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

std::optional<LockRefusal> tryFileLock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 && errno != ENOENT) return refusal(errno);
  if (fd < 0) {
    // What creating it would meet: a directory this user may not write,
    // or a read-only file system.
    if (::faccessat(AT_FDCWD, directoryOf(path).c_str(), W_OK | X_OK, AT_EACCESS) != 0)
      return refusal(errno);
    return std::nullopt;
  }
  const std::optional<LockRefusal> refused = lockOrRefusal(fd);
  ::close(fd);  // also lets go of the lock just taken
  return refused;
}

}  // namespace kestrel
