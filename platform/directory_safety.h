// Whether the directories on the way to a file are safe to make or
// replace it in, in the manner of a strict daemon that will not trust a
// key file that others could have put there: every directory that leads
// to it is either one only trusted users may change, or sticky.
//
// A run as root that writes a bulletin into a board directory must not
// be led elsewhere by a link that another local user planted one level
// up, nor write into a directory in which anybody may swap the entries.
// The directory of the host's group, which the host needs to write to make
// its log, stays usable.
#ifndef KESTREL_PLATFORM_DIRECTORY_SAFETY_H_
#define KESTREL_PLATFORM_DIRECTORY_SAFETY_H_

#include <string>

namespace kestrel {

// Why a file at path may not be made or replaced because of a directory
// on the way to it (the final name itself is not looked at), or the empty
// text when every directory is safe:
// - a symbolic link among them is followed only when it belongs to the
//   user running or to root;
// - a directory that anybody may write and that is not sticky is refused;
//   one that its group may write, and a sticky one such as /tmp, are not.
// A relative path starts at the current directory, whose own way from the
// root is looked at too. A directory that does not exist ends the look:
// opening the file then fails with the system's own reason.
std::string unsafeDirectoryOnTheWay(const std::string& path);

}  // namespace kestrel

#endif
