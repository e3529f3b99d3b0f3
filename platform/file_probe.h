// What a run would find at a path, found out without changing anything:
// for kestrel --check.
#ifndef KESTREL_PLATFORM_FILE_PROBE_H_
#define KESTREL_PLATFORM_FILE_PROBE_H_

#include <string>

namespace kestrel {

struct ProbeResult {
  bool usable = false;  // a run could open it as it needs to
  std::string state;    // "exists, can be read", "its directory x does not exist", ...
};

// An input: opened read-only and closed again.
ProbeResult probeInput(const std::string& path);

// An output, which a run replaces whole: a temporary file beside it is
// renamed over it, so its directory must exist and be writable.
ProbeResult probeOutput(const std::string& path);

// Who owns the file at path (a link itself, not what it names), as
// "root (uid 0)"; empty when there is no file there or the user running
// owns it.
std::string otherOwnerOf(const std::string& path);
// The user running, as "bbs (uid 4321)".
std::string runningUser();

// The absolute form of path (the current directory before a relative
// one; the current directory itself for the empty path); the path itself
// when the current directory is not known.
std::string absolutePath(const std::string& path);

}  // namespace kestrel

#endif
