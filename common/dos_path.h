// Resolving the paths that a configuration file names.
#ifndef KESTREL_COMMON_DOS_PATH_H_
#define KESTREL_COMMON_DOS_PATH_H_

#include <string>

namespace kestrel {

// The path to open for a configured path. Every file named by the
// configuration (inputs and outputs) is opened through this; messages
// still show the configured text.
std::string resolveConfiguredPath(const std::string& configuredPath);

}  // namespace kestrel

#endif
