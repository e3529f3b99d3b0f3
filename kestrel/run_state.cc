/*
 * Hands the run's configuration and its path to the opener of configured bulletins.
 */
#include "kestrel/run_state.h"

#include "board/configured_files.h"

namespace kestrel {

Status openBulletinFile(RunState& state, ConfigLine line, std::unique_ptr<OutputFile>& file) {
  return openConfiguredBulletin(state.config, state.configurationPath, line, file);
}

}  // namespace kestrel
