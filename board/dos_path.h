// Resolving the paths that a configuration file names.
//
// A board whose host runs under a DOS emulator keeps its files in a
// directory that the emulator shows as a drive, and its configuration
// names them by DOS paths (C:\SF\WORK\CALLERS.LOG). The environment
// variables KESTREL_DRIVE_A to KESTREL_DRIVE_Z map drive letters to
// directories; without any of them every path is used as given.
#ifndef KESTREL_BOARD_DOS_PATH_H_
#define KESTREL_BOARD_DOS_PATH_H_

#include <array>
#include <string>
#include <vector>

namespace kestrel {

// The directory of each drive letter; empty for a letter not mapped.
struct DriveMap {
  std::array<std::string, 26> directory;

  bool anyMapped() const;
  // The directory of drive letter (either case); empty when not mapped.
  const std::string& directoryOf(char letter) const;
};

// Reads KESTREL_DRIVE_<letter> (capital letters) from the environment.
// A variable set to the empty text maps nothing.
DriveMap driveMapFromEnvironment();

// The path to open for path on these drives, as DOS would find it:
// - "X:" followed by components, X mapped: the drive's directory (also for
//   "X:NAME", which DOS would take from X's current directory), then
//   each component between backslashes or slashes matched against the
//   entries of the directory reached so far without regard to letter case
//   (where several differ only in case, the first in byte order is taken
//   and the path is ambiguous, see below); a component that matches
//   nothing is kept as written, so a file about to be created gets that
//   name. "." stays where it is, ".." goes up but
//   never above the drive's directory.
// - no drive letter but a backslash, any drive mapped: the same from the
//   current directory. When the current directory lies in a mapped drive,
//   that drive is DOS's current drive: a leading backslash starts at its
//   directory and ".." stops there. Otherwise ".." goes up as on Linux,
//   and a path with a leading backslash (the root of a drive that is not
//   known) is returned unchanged.
// - anything else (an unmapped drive letter, a path without backslash, no
//   drive mapped at all) is returned unchanged.
// currentDirectory is absolute and canonical, or empty when not known.
std::string resolveDosPath(const std::string& path, const DriveMap& drives,
                           const std::string& currentDirectory);

// The same, and where a component matched several entries that differ
// only in case (DISPLAY beside display, one of them planted by another
// user), those entries: "/d/sf/DISPLAY and /d/sf/display", for the first
// such place; empty when none did. Such a path is not used.
struct DosResolution {
  std::string path;
  std::string ambiguity;
};
DosResolution resolveDosPathWithAmbiguity(const std::string& path, const DriveMap& drives,
                                          const std::string& currentDirectory);

// The path to open for a configured path. Every file named by the
// configuration (inputs and outputs) is opened through this; messages
// still show the configured text. The drive map is read from the
// environment on the first call.
std::string resolveConfiguredPath(const std::string& configuredPath);

// Why a configured path names no one file under the drive map: the reason
// shown under its open failure, naming the entries that differ only in
// case; empty when the path is not ambiguous.
std::string configuredPathAmbiguity(const std::string& configuredPath);

// The drive letter (in capitals) of a configured path that begins with a
// letter and a colon no KESTREL_DRIVE_<letter> maps; 0 for any other
// path. Such a path names no file: it fails to open, input or output.
char unmappedDriveLetter(const std::string& configuredPath);
// The drive letter (in capitals) of a configured path on a drive that is
// mapped to something that is no directory (a typing slip, an unmounted
// share); 0 for any other path. Every path on it fails the same way.
char driveWithoutDirectory(const std::string& configuredPath);
// "Drive C: is KESTREL_DRIVE_C=/srv/dos/c, which names no directory".
std::string driveWithoutDirectoryText(char letter);
// "KESTREL_DRIVE_C" for 'C'.
std::string driveVariableName(char letter);

}  // namespace kestrel

#endif
