// What one kestrel run is asked to do, read once before anything else and
// then only looked at: the configuration path as the command line gave it
// and the 16 lines it holds.
#ifndef KESTREL_KESTREL_RUN_CONFIGURATION_H_
#define KESTREL_KESTREL_RUN_CONFIGURATION_H_

#include <string>

#include "board/config.h"
#include "platform/result.h"

namespace kestrel {

struct RunConfiguration {
  // As the command line gave it; the companions receive it unchanged.
  std::string path;
  // Lines 1 to 16, lines 2 to 13 with "none" read as NONE.
  Configuration lines;
  // Line 1 centred in 25 columns (more for a longer name).
  std::string centredBbsName;

  const std::string& value(ConfigLine line) const { return lines.value(line); }
  bool isOn(ConfigLine line) const { return !isNone(value(line)); }
};

// Reads the configuration file at path. On failure, the open or read
// failure for path with its reason.
Result<RunConfiguration> readRunConfiguration(const std::string& path);

}  // namespace kestrel

#endif
