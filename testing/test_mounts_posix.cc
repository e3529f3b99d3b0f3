#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "testing/test_mounts.h"

namespace kestrel::testing {
namespace {

// Once per process: a mount table of its own, whose changes never
// propagate back to the system's.
bool privateMountNamespace(std::string& error) {
  static std::string failure = [] {
    if (::unshare(CLONE_NEWNS) != 0) return std::string("unshare: ") + std::strerror(errno);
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
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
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
  if (::mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    mount.error_ = std::string("bind: ") + std::strerror(errno);
    return mount;
  }
  mount.mounted_ = true;
  if (::mount(nullptr, directory.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) !=
      0) {
    mount.error_ = std::string("read-only: ") + std::strerror(errno);
    ::umount2(directory.c_str(), MNT_DETACH);
    mount.mounted_ = false;
  }
  return mount;
}

TestMount::TestMount(TestMount&& other) noexcept
    : directory_(std::move(other.directory_)),
      mounted_(other.mounted_),
      error_(std::move(other.error_)) {
  other.mounted_ = false;
}

TestMount::~TestMount() {
  if (mounted_) ::umount2(directory_.c_str(), MNT_DETACH);
}

}  // namespace kestrel::testing
