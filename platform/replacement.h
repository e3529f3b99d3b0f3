// The part of an OutputFile that replace() adds: where the file goes when
// it is committed, and the temporary file it is written to until then.
// Shared by files_posix.cc and replacement_posix.cc only.
#ifndef KESTREL_PLATFORM_REPLACEMENT_H_
#define KESTREL_PLATFORM_REPLACEMENT_H_

#include <string>

#include "platform/fatal_signal.h"
#include "platform/files.h"

namespace kestrel {

struct OutputFile::Replacement {
  // The name renamed over: the configured name, or the file that a link of
  // the user's own names.
  std::string finalPath;
  // Empty for a device or FIFO, which is written in place.
  std::string temporaryPath;
  CleanupHandle cleanup = kNoCleanup;
  unsigned newFileMode = kNewFileMode;
};

namespace files_detail {

// False for the empty path and one holding a zero byte.
bool namesAFile(const std::string& path);
// Flushes the directory entry of path to disk.
bool syncDirectoryOf(const std::string& path);
// Gives the open file fd the permission bits of the regular file at
// finalPath (newFileMode when there is none, or when it holds
// kModeOverridesReplaced), less the umask's bits, and that file's group
// where the user may set it.
bool giveMode(int fd, const std::string& finalPath, unsigned newFileMode);

}  // namespace files_detail

}  // namespace kestrel

#endif
