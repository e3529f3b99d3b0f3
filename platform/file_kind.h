// What stands at a path that a program is about to open with a library
// of its own (SQLite), before that library opens it: such a library would
// open a FIFO or follow anybody's symbolic link.
#ifndef KESTREL_PLATFORM_FILE_KIND_H_
#define KESTREL_PLATFORM_FILE_KIND_H_

#include <string>

namespace kestrel {

struct FileKind {
  enum class Kind {
    kMissing,  // nothing at the path
    kRegular,  // a regular file (through the user's own link, or root's)
    kDirectory,
    kFifo,
    kOther,        // a device, a socket
    kForeignLink,  // a symbolic link that belongs to another user
    kBrokenLink,   // the user's own link, to nothing
    kUnknown,      // the path could not be looked at
  };
  Kind kind = Kind::kUnknown;
  // The file to open: the path itself, or the absolute path that the
  // user's own link names.
  std::string file;
  // The system's text for kBrokenLink and kUnknown.
  std::string reason;
};

// A symbolic link at path is followed only when it belongs to the user
// running or to root, as for every file the suite replaces.
FileKind fileKindAt(const std::string& path);

}  // namespace kestrel

#endif
