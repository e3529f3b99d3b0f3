// What stands at a path, for a program that must decide whether it may
// replace it: looked at without following a last symbolic link, and
// without changing anything.
#ifndef KESTREL_PLATFORM_PATH_ENTRY_H_
#define KESTREL_PLATFORM_PATH_ENTRY_H_

#include <string>

namespace kestrel {

struct PathEntry {
  bool exists = false;
  bool symbolicLink = false;
  bool ownedByUser = false;  // it (the link itself, for a link) is the running user's
  bool directory = false;    // a directory, once a link is followed
};

PathEntry pathEntry(const std::string& path);

// When the file at path was last written, in local time as
// "YYYY-MM-DD HH:MM:SS"; empty when there is no file.
std::string modificationTime(const std::string& path);

}  // namespace kestrel

#endif
