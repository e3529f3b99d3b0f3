/*
 * Answers questions about directories by POSIX calls; a failure shows only as an empty result or
 * false, without a reason.
 */
#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <memory>

#include "platform/directories.h"

namespace kestrel {

std::vector<std::string> directoryEntryNames(const std::string& directory) {
  std::vector<std::string> names;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(directory.c_str()), ::closedir);
  if (!dir) return names;
  // The name is copied at once, since the next readdir may overwrite the entry.
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  return names;
}

std::string regularFileNumbered(const std::string& directory, const FileNumbers& numbers) {
  for (const std::string& name : directoryEntryNames(directory)) {
    const std::string path = directory == "/" ? "/" + name : directory + "/" + name;
    struct stat info;
    // lstat looks at a link itself, so a link never matches. Inode numbers repeat across file
    // systems, hence the device too.
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        static_cast<uint64_t>(info.st_dev) == numbers.device &&
        static_cast<uint64_t>(info.st_ino) == numbers.inode)
      return path;
  }
  return {};
}

std::string canonicalDirectory(const std::string& directory) {
  // Given no buffer, realpath allocates one with malloc, so free must release it.
  std::unique_ptr<char, void (*)(void*)> resolved(::realpath(directory.c_str(), nullptr), ::free);
  return resolved ? std::string(resolved.get()) : std::string();
}

bool isDirectory(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace kestrel
