// Directories as the file system holds them: what names they hold, and
// where they really are once every link is followed.
#ifndef KESTREL_PLATFORM_DIRECTORIES_H_
#define KESTREL_PLATFORM_DIRECTORIES_H_

#include <string>
#include <vector>

#include "platform/byte_source.h"

namespace kestrel {

// The names in directory, "." and ".." left out; empty when it cannot be
// read.
std::vector<std::string> directoryEntryNames(const std::string& directory);
// The absolute path of directory with every link and "." or ".." taken
// out; empty when it does not exist.
std::string canonicalDirectory(const std::string& directory);
// Whether path names a directory (links followed).
bool isDirectory(const std::string& path);

// The path (directory joined with the entry's name) of the regular file
// in directory that is the file numbered numbers, not through a link;
// empty when there is none.
std::string regularFileNumbered(const std::string& directory, const FileNumbers& numbers);

}  // namespace kestrel

#endif
