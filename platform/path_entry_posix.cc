/*
 * Looks a path up with lstat and stat and turns a failed system call into an empty result instead
 * of an error.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "platform/path_entry.h"

namespace kestrel {

PathEntry pathEntry(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return PathEntry{};
  PathEntry entry{true, S_ISLNK(status.st_mode), status.st_uid == ::geteuid(),
                  S_ISDIR(status.st_mode)};
  // lstat described the link itself, so a second stat looks at its target; a dangling link fails
  // here and counts as no directory.
  if (entry.symbolicLink)
    entry.directory = ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
  return entry;
}

std::string modificationTime(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return "";
  struct tm local {};
  if (::localtime_r(&status.st_mtime, &local) == nullptr) return "";
  char text[32];
  if (std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) == 0) return "";
  return text;
}

}  // namespace kestrel
