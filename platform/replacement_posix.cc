// Files replaced whole: the temporary file beside the final name, and
// its rename over that name once it is complete.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <memory>
#include <random>

#include "platform/directory_safety.h"
#include "platform/files.h"
#include "platform/replacement.h"
#include "text/path_parts.h"

namespace kestrel {
namespace {

// Links followed from one final name before giving up, as the system does.
constexpr int kLinkHops = 40;
// Characters of the final name kept in a temporary name, so that the
// temporary name stays within the system's limit for one name.
constexpr size_t kKeptNameLength = 200;
constexpr size_t kRandomLetters = 6;
constexpr int kNameAttempts = 100;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

std::string joinPath(const std::string& directory, const std::string& name) {
  if (directory == ".") return name;
  if (!directory.empty() && directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

// ".NAME.kes-", the name cut where it would make the whole too long.
std::string temporaryPrefix(const std::string& finalPath) {
  return "." + baseNameOf(finalPath).substr(0, kKeptNameLength) + kTemporaryInfix;
}

bool isTemporaryOf(const std::string& entry, const std::string& prefix) {
  if (entry.size() != prefix.size() + kRandomLetters ||
      entry.compare(0, prefix.size(), prefix) != 0)
    return false;
  for (size_t i = prefix.size(); i < entry.size(); ++i) {
    const char c = entry[i];
    if (!(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

std::string randomLetters() {
  static std::random_device device;
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  std::string letters;
  for (size_t i = 0; i < kRandomLetters; ++i) letters += kLetters[pick(device)];
  return letters;
}

struct FinalName {
  std::string path;
  int error = 0;             // why the name cannot be replaced
  bool foreignLink = false;  // a link that belongs to another user
  std::string unsafeWay;     // why a directory on the way is not used
  bool exists = false;
  struct stat info {};
};

// The file that replacing path replaces: path itself, or where the user's
// own links lead.
FinalName findFinalName(const std::string& path) {
  FinalName name;
  name.path = path;
  for (int hop = 0; hop <= kLinkHops; ++hop) {
    name.unsafeWay = unsafeDirectoryOnTheWay(name.path);
    if (!name.unsafeWay.empty()) return name;
    if (::lstat(name.path.c_str(), &name.info) != 0) {
      if (errno != ENOENT) name.error = errno;
      return name;
    }
    name.exists = true;
    if (!S_ISLNK(name.info.st_mode)) return name;
    if (name.info.st_uid != ::geteuid()) {
      name.foreignLink = true;
      return name;
    }
    char target[PATH_MAX];
    const ssize_t length = ::readlink(name.path.c_str(), target, sizeof target - 1);
    if (length < 0) {
      name.error = errno;
      return name;
    }
    const std::string text(target, static_cast<size_t>(length));
    name.path =
        !text.empty() && text.front() == '/' ? text : joinPath(directoryOf(name.path), text);
    name.exists = false;
  }
  name.error = ELOOP;
  return name;
}

// Why the file at name cannot be replaced; empty when it can.
std::string refusalOf(const FinalName& name) {
  if (!name.unsafeWay.empty()) return name.unsafeWay;
  if (name.foreignLink) return kAnotherUsersLink;
  if (name.error != 0) return systemErrorText(name.error);
  if (name.exists && S_ISDIR(name.info.st_mode)) return systemErrorText(EISDIR);
  if (name.exists && ::faccessat(AT_FDCWD, name.path.c_str(), W_OK, AT_EACCESS) != 0)
    return systemErrorText(errno);
  return {};
}

// A temporary file of an earlier run that was killed outright: it is
// this user's, and no running program holds its lock.
void removeIfAbandoned(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
    return;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
  ::close(fd);
}

void removeLeftoverTemporaries(const std::string& finalPath) {
  const std::string directory = directoryOf(finalPath);
  const std::string prefix = temporaryPrefix(finalPath);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (isTemporaryOf(entry->d_name, prefix)) removeIfAbandoned(joinPath(directory, entry->d_name));
  }
}

// The new temporary file, locked for as long as it is open so that no
// other run takes it for a leftover. -1 with errno set when it cannot be
// made.
int createTemporary(const std::string& finalPath, std::string& temporaryPath) {
  const std::string stem = joinPath(directoryOf(finalPath), temporaryPrefix(finalPath));
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporaryPath = stem + randomLetters();
    const int fd = ::open(temporaryPath.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX | LOCK_NB);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

namespace files_detail {
namespace {

unsigned currentUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<unsigned>(mask);
}

// Allowed for a member of that group and for root; otherwise the file
// keeps the user's own group, which is no failure.
void keepGroup(int fd, gid_t group) {
  if (::fchown(fd, static_cast<uid_t>(-1), group) != 0) return;
}

}  // namespace

// The bits and group of the file being replaced, or the new file's bits.
bool giveMode(int fd, const std::string& finalPath, unsigned newFileMode) {
  struct stat old;
  unsigned bits = newFileMode;
  if (::lstat(finalPath.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    if ((newFileMode & kModeOverridesReplaced) == 0) bits = static_cast<unsigned>(old.st_mode);
    keepGroup(fd, old.st_gid);
  }
  return ::fchmod(fd, static_cast<mode_t>(bits & ~currentUmask() & 0777u)) == 0;
}

}  // namespace files_detail

using files_detail::giveMode;

Result<std::unique_ptr<OutputFile>> OutputFile::replace(const std::string& path, Mode mode,
                                                        unsigned newFileMode) {
  const auto refuse = [&path](std::string why) {
    return Status::openFailure(path, Direction::kOutput, std::move(why));
  };
  if (!files_detail::namesAFile(path)) return refuse(systemErrorText(ENOENT));
  const FinalName name = findFinalName(path);
  if (std::string why = refusalOf(name); !why.empty()) return refuse(why);
  auto replacement = std::make_unique<Replacement>();
  replacement->finalPath = name.path;
  replacement->newFileMode = newFileMode;
  int fd = -1;
  if (name.exists && !S_ISREG(name.info.st_mode)) {
    // A device or a pipe has no content to keep whole.
    fd = ::open(name.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
  } else {
    removeLeftoverTemporaries(name.path);
    const FatalSignalsHeld held;
    fd = createTemporary(name.path, replacement->temporaryPath);
    if (fd >= 0) replacement->cleanup = addCleanupPath(replacement->temporaryPath);
  }
  if (fd < 0) return refuse(systemErrorText(errno));
  std::unique_ptr<OutputFile> file(new OutputFile(fd, path, mode));
  file->flushedAtEnd_ = !replacement->temporaryPath.empty();
  file->replacement_ = std::move(replacement);
  return file;
}

bool isAnotherUsersLink(const std::string& path) {
  struct stat info;
  return files_detail::namesAFile(path) && ::lstat(path.c_str(), &info) == 0 &&
         S_ISLNK(info.st_mode) && info.st_uid != ::geteuid();
}

bool canReplaceFile(const std::string& path, std::string* reason) {
  std::string why =
      files_detail::namesAFile(path) ? refusalOf(findFinalName(path)) : systemErrorText(ENOENT);
  if (reason != nullptr) *reason = why;
  return why.empty();
}

bool OutputFile::install() {
  const Replacement& r = *replacement_;
  if (!failed_ && ::fsync(fd_) != 0) fail(errno);
  if (!failed_ && !giveMode(fd_, r.finalPath, r.newFileMode)) fail(errno);
  if (::close(fd_) != 0) fail(errno);
  closed_ = true;
  if (!failed_ && ::rename(r.temporaryPath.c_str(), r.finalPath.c_str()) != 0) fail(errno);
  return !failed_;
}

bool OutputFile::commit() {
  if (replacement_ == nullptr) return close();
  if (closed_) return !failed_;
  flushBuffer();
  Replacement& r = *replacement_;
  if (r.temporaryPath.empty()) {
    if (::close(fd_) != 0) fail(errno);
    closed_ = true;
    return !failed_;
  }
  if (!install()) {
    ::unlink(r.temporaryPath.c_str());
    removeCleanup(r.cleanup);
    return false;
  }
  removeCleanup(r.cleanup);
  // The rename is made; a directory that cannot be flushed (one this user
  // may write but not read) does not undo it.
  files_detail::syncDirectoryOf(r.finalPath);
  return true;
}

void OutputFile::abandon() {
  if (closed_) return;
  ::close(fd_);
  closed_ = true;
  fail(ECANCELED);
  if (replacement_ == nullptr || replacement_->temporaryPath.empty()) return;
  ::unlink(replacement_->temporaryPath.c_str());
  removeCleanup(replacement_->cleanup);
}

}  // namespace kestrel
