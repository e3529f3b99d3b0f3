/*
 * Cuts a path at its last slash by text search alone.
 */
#include "text/path_parts.h"

namespace kestrel {

std::string directoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // Cutting "/kestally.dat" at position 0 would leave an empty directory.
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace kestrel
