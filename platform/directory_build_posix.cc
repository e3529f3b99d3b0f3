#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

#include "platform/directory_build.h"
#include "platform/fatal_signal.h"
#include "platform/files.h"
#include "text/path_parts.h"

namespace kestrel {
namespace {

constexpr size_t kFileBuffer = 64 * 1024;

// The build's path for the signal handler, which may not allocate.
char gBuildPath[PATH_MAX];
CleanupHandle gBuildCleanup = kNoCleanup;

// Removes the build's files and the build itself with system calls alone,
// as a signal handler must. The build holds no directories.
void removeBuildOnSignal() {
  const int fd = ::open(gBuildPath, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  static char entries[8192];
  for (long got; (got = ::syscall(SYS_getdents64, fd, entries, sizeof entries)) > 0;) {
    for (long at = 0; at < got;) {
      // struct linux_dirent64: inode (8), offset (8), length (2), type (1), name.
      unsigned short length = 0;
      std::memcpy(&length, entries + at + 16, sizeof length);
      const char* name = entries + at + 19;
      if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) ::unlinkat(fd, name, 0);
      at += length;
    }
  }
  ::close(fd);
  ::rmdir(gBuildPath);
}

mode_t currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

bool isBuildName(const std::string& entry, const std::string& prefix) {
  return entry.size() == prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0;
}

// Builds of this directory that a run killed outright left behind: only
// directories of this user's own.
void removeLeftBuilds(const std::string& directory, const std::string& prefix) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    struct stat status {};
    if (!isBuildName(name, prefix) || ::lstat(entry.path().c_str(), &status) != 0) continue;
    if (S_ISDIR(status.st_mode) && status.st_uid == ::geteuid()) {
      std::filesystem::remove_all(entry.path(), error);
    }
  }
}

bool syncDirectory(const std::string& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

// Writes out the buffer; false with errno set when a write fails.
bool writeAll(int fd, std::string& buffer) {
  size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t wrote = ::write(fd, buffer.data() + done, buffer.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote < 0) return false;
    done += static_cast<size_t>(wrote);
  }
  buffer.clear();
  return true;
}

}  // namespace

std::string buildLockPathFor(const std::string& path) {
  const std::string directory = directoryOf(path);
  const std::string name = "." + baseNameOf(path) + ".lock";
  if (directory == ".") return name;
  return directory + (directory == "/" ? "" : "/") + name;
}

DirectoryBuild::DirectoryBuild(std::string path, std::string build)
    : path_(std::move(path)),
      build_(std::move(build)),
      // Opened before any file is written: syncfs through it reports every
      // failure to write out that happens after.
      buildFd_(::open(build_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)) {
  // Without it the build cannot be flushed: publishing then fails with
  // this reason (errno would be another call's by then).
  if (buildFd_ < 0) fail(systemErrorText(errno));
}

std::unique_ptr<DirectoryBuild> DirectoryBuild::begin(const std::string& path,
                                                      std::string& reason) {
  const std::string directory = directoryOf(path);
  const std::string prefix = "." + baseNameOf(path) + kBuildInfix;
  removeLeftBuilds(directory, prefix);
  std::string build = directory + "/" + prefix + "XXXXXX";
  if (build.size() >= sizeof gBuildPath) {
    reason = systemErrorText(ENAMETOOLONG);
    return nullptr;
  }
  const FatalSignalsHeld held;
  if (::mkdtemp(build.data()) == nullptr) {
    reason = systemErrorText(errno);
    return nullptr;
  }
  std::memcpy(gBuildPath, build.c_str(), build.size() + 1);
  gBuildCleanup = addCleanupAction(removeBuildOnSignal);
  return std::unique_ptr<DirectoryBuild>(new DirectoryBuild(path, build));
}

DirectoryBuild::~DirectoryBuild() {
  if (buildFd_ >= 0) ::close(buildFd_);
  std::error_code error;
  std::filesystem::remove_all(build_, error);
  removeCleanup(gBuildCleanup);
  gBuildCleanup = kNoCleanup;
}

void DirectoryBuild::fail(const std::string& reason) {
  if (failure_.empty()) failure_ = reason;
}

void DirectoryBuild::writeFile(const std::string& name, const FileBody& body) {
  const std::string path = build_ + "/" + name;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    fail(systemErrorText(errno));
    return;
  }
  std::string buffer;
  bool failed = false;
  body([&](std::string_view text) {
    buffer.append(text);
    if (!failed && buffer.size() >= kFileBuffer && !writeAll(fd, buffer)) {
      failed = true;
      fail(systemErrorText(errno));
    }
    if (failed) buffer.clear();
  });
  if (!failed && !writeAll(fd, buffer)) fail(systemErrorText(errno));
  if (::close(fd) != 0) fail(systemErrorText(errno));
}

// Every file of the build and the build's own names are written to the
// disk before the swap, so that a crash after it never finds the new site
// with files that lack their bytes. One syncfs of the build's file system
// does it: an fsync of each file costs one flush of the disk's cache for
// each, a site of 143 pages about 20 ms on an idle disk.
bool DirectoryBuild::flushBuild() {
  if (buildFd_ < 0) return false;
  return ::syncfs(buildFd_) == 0;
}

bool DirectoryBuild::publish(std::string& reason) {
  if (!failure_.empty()) {
    reason = failure_;
    return false;
  }
  if (::chmod(build_.c_str(), 0755 & ~currentUmask()) != 0 || !flushBuild()) {
    reason = systemErrorText(errno);
    return false;
  }
  const bool exchanged =
      ::renameat2(AT_FDCWD, build_.c_str(), AT_FDCWD, path_.c_str(), RENAME_EXCHANGE) == 0;
  if (!exchanged && (errno != ENOENT || ::renameat2(AT_FDCWD, build_.c_str(), AT_FDCWD,
                                                    path_.c_str(), RENAME_NOREPLACE) != 0)) {
    reason = systemErrorText(errno);
    return false;
  }
  syncDirectory(directoryOf(path_));
  // The old directory is now at the build's name; the destructor removes it.
  return true;
}

}  // namespace kestrel
