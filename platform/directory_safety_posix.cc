/*
 * Walks the way to a file from the root, one name at a time, and returns the reason for the first
 * directory or link it refuses. The queue rest holds the names still to go, and here is the
 * directory reached so far, with its links already resolved. A link's target is put at the front
 * of the queue, so the directories it leads through are checked like the others.
 */
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <vector>

#include "platform/directory_safety.h"
#include "platform/files.h"

namespace kestrel {
namespace {

// Links followed on one way before giving up, as the system does.
constexpr int kLinkHops = 40;

using Names = std::deque<std::string>;

void appendComponents(const std::string& path, Names& names) {
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    // Empty names are skipped: "/a//b/" gives a and b.
    if (end > start) names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
}

// The way to path's last name from the root, one directory name at a
// time.
bool wayTo(const std::string& path, Names& names) {
  if (path.empty() || path.front() != '/') {
    std::vector<char> buffer(PATH_MAX);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr) return false;
    appendComponents(buffer.data(), names);
  }
  appendComponents(path, names);
  // "/a/b" leaves only a to check, while "/a/b/" keeps b as a directory too.
  if (!names.empty() && path.back() != '/') names.pop_back();
  return true;
}

std::string child(const std::string& directory, const std::string& name) {
  return directory == "/" ? "/" + name : directory + "/" + name;
}

std::string parent(const std::string& directory) {
  const size_t slash = directory.rfind('/');
  return slash == 0 || slash == std::string::npos ? "/" : directory.substr(0, slash);
}

bool trustedOwner(const struct stat& info) {
  return info.st_uid == ::geteuid() || info.st_uid == 0;
}

bool anybodyMayWrite(const struct stat& info) {
  // In a sticky directory, only an entry's owner, the directory's owner or root may rename or
  // remove it.
  return (info.st_mode & S_IWOTH) != 0 && (info.st_mode & S_ISVTX) == 0;
}

std::string refusedDirectory(const std::string& where, const struct stat& info) {
  if (anybodyMayWrite(info)) return "Directory " + where + " may be written by anyone: not used";
  return {};
}

// The names of the link at where, put before the rest of the way; false
// when it cannot be read.
bool followLink(const std::string& where, std::string& here, Names& rest) {
  char target[PATH_MAX];
  const ssize_t length = ::readlink(where.c_str(), target, sizeof target - 1);
  if (length <= 0) return false;
  const std::string text(target, static_cast<size_t>(length));
  Names names;
  appendComponents(text, names);
  // With pages still to go, a link to "../data/site" makes the queue .., data, site, pages. A
  // relative target starts in the link's own directory, so here stays; an absolute one starts
  // again at the root.
  rest.insert(rest.begin(), names.begin(), names.end());
  if (text.front() == '/') here = "/";
  return true;
}

}  // namespace

std::string unsafeDirectoryOnTheWay(const std::string& path) {
  Names rest;
  if (!wayTo(path, rest)) return {};
  std::string here = "/";
  struct stat info;
  // The root is never a name in the queue, so it is checked before the loop.
  if (::lstat("/", &info) == 0) {
    if (std::string why = refusedDirectory("/", info); !why.empty()) return why;
  }
  for (int hops = 0; !rest.empty();) {
    const std::string name = rest.front();
    rest.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      // Cutting off the last name is right only because here contains no links.
      here = parent(here);
      continue;
    }
    const std::string where = child(here, name);
    if (::lstat(where.c_str(), &info) != 0) return {};
    if (S_ISLNK(info.st_mode)) {
      if (!trustedOwner(info))
        return "Directory " + where + " is a symbolic link of another user's: not followed";
      // The 41st link ends the walk, so links that form a circle cannot keep it going.
      if (++hops > kLinkHops) return systemErrorText(ELOOP);
      if (!followLink(where, here, rest)) return {};
      continue;
    }
    if (!S_ISDIR(info.st_mode)) return {};
    if (std::string why = refusedDirectory(where, info); !why.empty()) return why;
    here = where;
  }
  return {};
}

}  // namespace kestrel
