/*
 * Hands back each configured path unchanged, without mapping drives or case.
 */
#include "common/dos_path.h"

namespace kestrel {

std::string resolveConfiguredPath(const std::string& configuredPath) { return configuredPath; }

}  // namespace kestrel
