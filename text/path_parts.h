// The two parts of a path as text, without looking at the file system:
// the directory that holds the last name, and that name.
#ifndef KESTREL_TEXT_PATH_PARTS_H_
#define KESTREL_TEXT_PATH_PARTS_H_

#include <string>

namespace kestrel {

// Everything before the last slash: "." for a path without one, "/" for
// a name in the root. "dir/" gives "dir".
std::string directoryOf(const std::string& path);

// Everything after the last slash; the whole path when it has none, and
// the empty text when it ends with a slash.
std::string baseNameOf(const std::string& path);

}  // namespace kestrel

#endif
