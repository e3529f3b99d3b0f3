// Opening the files that a configuration names: inputs read-only, outputs
// replaced whole, each failure as a status with its reason. Before an
// output is opened it is checked against the configuration: no output may
// be the configuration file, an input (the caller log, the net-mail log,
// the user file), another output, whichever program reads them, or a
// file the programs keep in the current directory, since writing it would
// destroy that file.
#ifndef KESTREL_BOARD_CONFIGURED_FILES_H_
#define KESTREL_BOARD_CONFIGURED_FILES_H_

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/config.h"
#include "board/failure_rows.h"
#include "board/state_files.h"
#include "console/console.h"
#include "platform/byte_source.h"
#include "platform/files.h"
#include "platform/result.h"
#include "platform/status.h"

namespace kestrel {

// An output line that names the same file as something else the
// configuration names, or as a file kept in the current directory.
struct Collision {
  ConfigLine output;
  // The line it collides with; nullopt for the configuration file itself
  // and for a kept file.
  std::optional<ConfigLine> other;
  // The kept file it collides with, or null.
  const StateFile* stateFile = nullptr;
};

// "Same file as configuration line 2", "Same file as the configuration
// file", "Same file as the download tally kestally.dat": the line shown
// under the open failure.
std::string collisionText(const Collision& collision);

// Every output line that collides, in line order, each with the first
// thing it collides with: the configuration file, then the files kept in
// the current directory (kStateFiles, each by its name there), then lines
// in order.
// Outputs switched off and empty lines collide with nothing; lines 2 to
// 13 take "none" as NONE, as kestrel reads them. configurationPath is the
// path as given on the command line.
std::vector<Collision> findCollisions(const Configuration& configuration,
                                      const std::string& configurationPath);
// The same for one output line.
std::optional<Collision> collisionOf(const Configuration& configuration,
                                     const std::string& configurationPath, ConfigLine output);

// Reads the configuration file that the command line names (through the
// drive map, as every reader finds it). On failure, the open or read
// failure for configurationPath with its reason.
Result<Configuration> loadConfiguration(const std::string& configurationPath,
                                        size_t firstLineLimit);

// Opens the input that configuredPath names. On failure, the open failure
// for configuredPath with its reason; a path on a drive that no
// KESTREL_DRIVE_<letter> maps fails that way too.
Result<std::unique_ptr<ByteSource>> openConfiguredInput(const std::string& configuredPath);
// The same for the input of a configuration line; a failure names the line.
Result<std::unique_ptr<ByteSource>> openConfiguredInput(const Configuration& configuration,
                                                        ConfigLine line);

// Opens the output of line as a text file replaced whole
// (OutputFile::replace), after the drive and collision checks. On failure,
// the open failure (or the collision) for the line's path with its reason.
Result<std::unique_ptr<OutputFile>> replaceConfiguredOutput(const Configuration& configuration,
                                                            const std::string& configurationPath,
                                                            ConfigLine line);

// A bulletin of the configuration: no file (null) when line is NONE, else
// replaceConfiguredOutput.
Result<std::unique_ptr<OutputFile>> openConfiguredBulletin(const Configuration& configuration,
                                                           const std::string& configurationPath,
                                                           ConfigLine line);

// Closes file (a file replaced whole is committed). When it could not be
// written in full, the write failure for shownPath with its reason.
Status publishOutput(OutputFile& file, std::string_view shownPath);
// The same, a failure shown on the console; false after a failure.
bool finishOutput(Console& console, OutputFile& file, std::string_view shownPath);

// The open failure for an output outside the configuration (a state
// file in the current directory) replaced whole with newFileMode.
Result<std::unique_ptr<OutputFile>> replaceStateFile(const std::string& path, OutputFile::Mode mode,
                                                     unsigned newFileMode);

}  // namespace kestrel

#endif
