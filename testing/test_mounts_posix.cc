/*
 * Puts a mount over a test directory: a small tmpfs, a read-only view of the directory itself, or
 * the file system of the eiofs child process. Each factory enters the private mount namespace
 * before it mounts, and reports failure through error_ with mounted_ left false instead of
 * throwing. The TestMount returned owns the mount and the child process, and its destructor undoes
 * both.
 */
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "testing/test_mounts.h"
#include "testing/test_support.h"

namespace kestrel::testing {
namespace {

// Once per process: a mount table of its own, whose changes never
// propagate back to the system's.
bool privateMountNamespace(std::string& error) {
  // The lambda runs on the first call alone, so a failure is remembered too and every later call
  // reports the same text.
  static std::string failure = [] {
    if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
    // A new namespace starts as a copy that keeps the propagation of its mounts. Where / is
    // shared, mounts made here would still reach the system until the whole tree is made private.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("private /: ") + std::strerror(errno);
    return std::string();
  }();
  error = failure;
  return failure.empty();
}

}  // namespace

TestMount TestMount::smallFilesystem(const std::string& directory, size_t bytes) {
  TestMount mount;
  mount.directory_ = directory;
  if (!privateMountNamespace(mount.error_)) return mount;
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
  if (::mount("tmpfs", directory.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    mount.error_ = std::string("tmpfs: ") + std::strerror(errno);
    return mount;
  }
  mount.mounted_ = true;
  return mount;
}

TestMount TestMount::readOnly(const std::string& directory) {
  TestMount mount;
  mount.directory_ = directory;
  if (!privateMountNamespace(mount.error_)) return mount;
  // Binding the directory onto itself makes it a mount point, so that read-only can be set on this
  // mount alone.
  if (::mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    mount.error_ = std::string("bind: ") + std::strerror(errno);
    return mount;
  }
  mount.mounted_ = true;
  // Linux ignores MS_RDONLY in the call that creates a bind mount; it takes this second call, a
  // remount, to set it.
  if (::mount(nullptr, directory.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) !=
      0) {
    mount.error_ = std::string("read-only: ") + std::strerror(errno);
    ::umount2(directory.c_str(), MNT_DETACH);
    // The mount is already detached, so the destructor must not unmount a second time.
    mount.mounted_ = false;
  }
  return mount;
}

namespace {

// The device of path, or 0 when it cannot be looked at.
dev_t deviceOf(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? info.st_dev : 0;
}

}  // namespace

TestMount TestMount::failingReads(const std::string& source, const std::string& failingFile,
                                  long offset, const std::string& directory) {
  TestMount mount;
  mount.directory_ = directory;
  const std::string server = programPath("eiofs");
  if (::access(server.c_str(), X_OK) != 0) {
    mount.error_ = "eiofs was not built: libfuse3-dev (pkg-config fuse3) is missing";
    return mount;
  }
  if (::access("/dev/fuse", R_OK | W_OK) != 0) {
    mount.error_ = "no /dev/fuse";
    return mount;
  }
  if (!privateMountNamespace(mount.error_)) return mount;
  // A mounted file system has a device number of its own, so a change from this value shows that
  // the child has mounted.
  const dev_t before = deviceOf(directory);
  mount.server_ = ::fork();
  if (mount.server_ == 0) {
    const int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, 1);
    ::dup2(quiet, 2);
    const std::string at = std::to_string(offset);
    ::execl(server.c_str(), server.c_str(), source.c_str(), failingFile.c_str(), at.c_str(),
            directory.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // Polls every 10 ms, 500 times at most, which is about five seconds.
  for (int waited = 0; waited < 500 && deviceOf(directory) == before; ++waited) ::usleep(10000);
  mount.mounted_ = deviceOf(directory) != before;
  if (!mount.mounted_) mount.error_ = "eiofs did not mount " + directory;
  return mount;
}

TestMount::TestMount(TestMount&& other) noexcept
    : directory_(std::move(other.directory_)),
      mounted_(other.mounted_),
      error_(std::move(other.error_)),
      server_(other.server_) {
  // Leaves other with nothing to unmount and no process to stop, so that only the new object
  // cleans up.
  other.mounted_ = false;
  other.server_ = -1;
}

TestMount::~TestMount() {
  if (mounted_) ::umount2(directory_.c_str(), MNT_DETACH);
  // The pid must be positive: kill with -1, the value of a failed fork, would signal every process
  // it may reach.
  if (server_ > 0) {
    // Unmounted, the file system ends by itself; one that does not within
    // two seconds, or never mounted, is stopped.
    for (int waited = 0; mounted_ && waited < 200; ++waited) {
      if (::waitpid(server_, nullptr, WNOHANG) == server_) return;
      ::usleep(10000);
    }
    ::kill(server_, SIGKILL);
    ::waitpid(server_, nullptr, 0);
  }
}

}  // namespace kestrel::testing
