/*
 * Answers what a run could do with a path by asking the system rather than by trying a write.
 * probeInput really opens the file, while probeOutput judges a file by its directory, since a
 * replacement needs a new name there and not the old file's write permission. The first obstacle
 * found becomes the state text, so the order of the checks decides which one is reported.
 */
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/directory_safety.h"
#include "platform/file_probe.h"
#include "text/path_parts.h"

namespace kestrel {
namespace {

ProbeResult problem(std::string state) { return ProbeResult{false, std::move(state)}; }

// "name (uid N)", or "uid N" for a user without an account.
std::string userText(uid_t uid) {
  const std::string number = "uid " + std::to_string(uid);
  const passwd* account = ::getpwuid(uid);
  if (account == nullptr || account->pw_name == nullptr) return number;
  return std::string(account->pw_name) + " (" + number + ")";
}

}  // namespace

std::string otherOwnerOf(const std::string& path) {
  struct stat info;
  // lstat looks at a link itself. A path that cannot be looked at gives the same empty answer as
  // the user's own file.
  if (::lstat(path.c_str(), &info) != 0 || info.st_uid == ::geteuid()) return {};
  return userText(info.st_uid);
}

std::string runningUser() { return userText(::geteuid()); }

ProbeResult probeInput(const std::string& path) {
  struct stat info;
  if (path.empty()) return problem("empty path, names no file");
  if (::stat(path.c_str(), &info) != 0)
    return problem(std::string("missing: ") + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) return problem("not a regular file");
  // O_NONBLOCK keeps the open from waiting if a FIFO has taken the file's place since stat.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return problem(std::string("cannot be read: ") + std::strerror(errno));
  ::close(fd);
  return ProbeResult{true, "exists, can be read"};
}

ProbeResult probeOutput(const std::string& path) {
  if (path.empty()) return problem("empty path, names no file");
  const std::string directory = directoryOf(path);
  struct stat info;
  if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return problem("its directory " + directory + " does not exist");
  }
  if (std::string why = unsafeDirectoryOnTheWay(path); !why.empty()) return problem(why);
  const bool exists = ::stat(path.c_str(), &info) == 0;
  if (exists && S_ISDIR(info.st_mode)) return problem("is a directory");
  // Comes before the directory's write check: writing in place needs no right to create names
  // beside the device.
  if (exists && (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
    // Written in place, as a run writes a device.
    if (::access(path.c_str(), W_OK) != 0) return problem("a device that cannot be written");
    return ProbeResult{true, "a device, written in place"};
  }
  if (::access(directory.c_str(), W_OK | X_OK) != 0) {
    return problem(std::string(exists ? "cannot be replaced" : "cannot be created") +
                   ": its directory " + directory + " is not writable");
  }
  return ProbeResult{true,
                     exists ? "exists, can be replaced" : "does not exist yet, can be created"};
}

std::string absolutePath(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::vector<char> buffer(4096);
  if (::getcwd(buffer.data(), buffer.size()) == nullptr) return path;
  std::string directory(buffer.data());
  if (path.empty()) return directory;
  if (directory.back() != '/') directory += '/';
  // One leading ./ is dropped and nothing else is tidied: from /srv, ./a.dat becomes /srv/a.dat
  // and ../a.dat becomes /srv/../a.dat.
  return directory + (path.rfind("./", 0) == 0 ? path.substr(2) : path);
}

}  // namespace kestrel
