/*
 * Opens the files that the configuration names, and refuses an output that is the same file as the
 * configuration file, a kept file or another configured one. Configured paths go through the drive
 * map, and files are compared by identity, not by spelling. An output passes three steps in order:
 * its path must resolve to one file, the collision test must find nothing, and only then is the
 * file replaced. Failures show the path as configured and, where a line was asked for, name that
 * line. publishOutput and finishOutput close an output and report a failed write.
 */
#include "board/configured_files.h"

#include <array>
#include <iterator>

#include "board/dos_path.h"
#include "console/open_failure.h"

namespace kestrel {
namespace {

// The input lines are left out: a collision is told from the side of the output, the one that
// would overwrite.
constexpr std::array kOutputLines = {
    ConfigLine::kUploadsAnsi,   ConfigLine::kUploadsPlain,    ConfigLine::kNewUsersAnsi,
    ConfigLine::kNewUsersPlain, ConfigLine::kStatisticsAnsi,  ConfigLine::kStatisticsPlain,
    ConfigLine::kDownloadsAnsi, ConfigLine::kDownloadsPlain,  ConfigLine::kNetMailAnsi,
    ConfigLine::kNetMailPlain,  ConfigLine::kLastCallersAnsi, ConfigLine::kLastCallersPlain,
};

// Every line from the caller log on names a file: the inputs (lines 2, 11
// and 14) and the outputs.
bool namesNoFile(const std::string& value) { return value.empty() || isNone(value); }

// What each line, the configuration file and the kept files are, looked
// up once.
struct Identities {
  FileIdentity configuration;
  std::array<FileIdentity, std::size(kStateFiles)> state;  // in the order of kStateFiles
  // Indexed by the line number itself, hence the extra element. Entries 0 and 1 stay empty, as
  // does that of a line which is empty or NONE.
  std::array<std::optional<FileIdentity>, kConfigurationLines + 1> line;  // by line number
};

Identities identify(const Configuration& given, const std::string& configurationPath) {
  Configuration configuration = given;
  applyLowerCaseNone(configuration);
  Identities ids;
  ids.configuration = fileIdentity(resolveConfiguredPath(configurationPath));
  for (size_t i = 0; i < std::size(kStateFiles); ++i)
    ids.state[i] = fileIdentity(kStateFiles[i].name);
  for (int n = lineNumber(ConfigLine::kCallerLog); n <= static_cast<int>(kConfigurationLines);
       ++n) {
    const std::string& value = configuration.value(static_cast<ConfigLine>(n));
    if (!namesNoFile(value))
      ids.line[static_cast<size_t>(n)] = fileIdentity(resolveConfiguredPath(value));
  }
  return ids;
}

const std::optional<FileIdentity>& identityOf(const Identities& ids, ConfigLine line) {
  return ids.line[static_cast<size_t>(lineNumber(line))];
}

std::optional<Collision> firstCollision(const Identities& ids, ConfigLine output) {
  const auto& mine = identityOf(ids, output);
  if (!mine) return std::nullopt;
  // The order decides which collision is told when there are several: the configuration file, then
  // the kept files, then the lowest line number.
  if (mine->sameFileAs(ids.configuration)) return Collision{output, std::nullopt};
  for (size_t i = 0; i < std::size(kStateFiles); ++i) {
    if (mine->sameFileAs(ids.state[i])) return Collision{output, std::nullopt, &kStateFiles[i]};
  }
  for (int n = lineNumber(ConfigLine::kCallerLog); n <= static_cast<int>(kConfigurationLines);
       ++n) {
    const auto other = static_cast<ConfigLine>(n);
    const auto& theirs = identityOf(ids, other);
    if (other != output && theirs && mine->sameFileAs(*theirs)) return Collision{output, other};
  }
  return std::nullopt;
}

// A path that the drive map cannot resolve to one file: on a drive that
// no variable maps, or matching names that differ only in case.
Status unresolvable(const std::string& configuredPath, Direction direction) {
  // A zero letter means that this check found nothing. An unmapped drive is told ahead of the
  // other two cases, with the variable that is not set.
  if (const char letter = unmappedDriveLetter(configuredPath)) {
    return Status::openFailure(configuredPath, direction,
                               std::string("Drive ") + letter + ": is not mapped (" +
                                   driveVariableName(letter) + " is not set)");
  }
  if (const char letter = driveWithoutDirectory(configuredPath))
    return Status::openFailure(configuredPath, direction, driveWithoutDirectoryText(letter));
  std::string twins = configuredPathAmbiguity(configuredPath);
  if (twins.empty()) return Status::ok();
  return Status::openFailure(configuredPath, direction, std::move(twins));
}

}  // namespace

std::string collisionText(const Collision& collision) {
  // Tested first, because a collision with a kept file has no other line either and would read as
  // one with the configuration file.
  if (collision.stateFile != nullptr) {
    return std::string("Same file as ") + collision.stateFile->what + " " +
           collision.stateFile->name;
  }
  if (!collision.other) return "Same file as the configuration file";
  return "Same file as configuration line " + std::to_string(lineNumber(*collision.other));
}

std::vector<Collision> findCollisions(const Configuration& configuration,
                                      const std::string& configurationPath) {
  const Identities ids = identify(configuration, configurationPath);
  std::vector<Collision> collisions;
  for (const ConfigLine output : kOutputLines) {
    if (auto collision = firstCollision(ids, output)) collisions.push_back(*collision);
  }
  return collisions;
}

// Looks the identities up afresh on each call, so files made or replaced since an earlier call
// count as they are now.
std::optional<Collision> collisionOf(const Configuration& configuration,
                                     const std::string& configurationPath, ConfigLine output) {
  return firstCollision(identify(configuration, configurationPath), output);
}

Result<Configuration> loadConfiguration(const std::string& configurationPath,
                                        size_t firstLineLimit) {
  if (std::string twins = configuredPathAmbiguity(configurationPath); !twins.empty())
    return Status::openFailure(configurationPath, Direction::kInput, std::move(twins));
  Result<Configuration> read =
      readConfigurationFile(resolveConfiguredPath(configurationPath), firstLineLimit);
  // The read went to the resolved path; the message shows the one that was given.
  if (!read.isOk()) return read.status().shownAs(configurationPath);
  return read;
}

Result<std::unique_ptr<ByteSource>> openConfiguredInput(const std::string& configuredPath) {
  if (Status status = unresolvable(configuredPath, Direction::kInput); !status.isOk())
    return status;
  Result<std::unique_ptr<ByteSource>> file = openInputFile(resolveConfiguredPath(configuredPath));
  if (!file.isOk()) return file.status().shownAs(configuredPath);
  return file;
}

Result<std::unique_ptr<ByteSource>> openConfiguredInput(const Configuration& configuration,
                                                        ConfigLine line) {
  Result<std::unique_ptr<ByteSource>> opened = openConfiguredInput(configuration.value(line));
  if (!opened.isOk()) return opened.status().fromLine(line);
  return opened;
}

Result<std::unique_ptr<OutputFile>> replaceConfiguredOutput(const Configuration& configuration,
                                                            const std::string& configurationPath,
                                                            ConfigLine line) {
  const std::string& path = configuration.value(line);
  if (Status status = unresolvable(path, Direction::kOutput); !status.isOk())
    return status.fromLine(line);
  // This has to come before replace, which would otherwise put the new output over, say, the
  // caller log.
  if (const auto collision = collisionOf(configuration, configurationPath, line))
    return Status::collision(path, collisionText(*collision)).fromLine(line);
  Result<std::unique_ptr<OutputFile>> file =
      OutputFile::replace(resolveConfiguredPath(path), OutputFile::Mode::kText);
  if (!file.isOk()) return file.status().shownAs(path).fromLine(line);
  return file;
}

Result<std::unique_ptr<OutputFile>> openConfiguredBulletin(const Configuration& configuration,
                                                           const std::string& configurationPath,
                                                           ConfigLine line) {
  // A line that is off gives an ok result holding a null pointer, so callers test the pointer as
  // well as isOk(). Only the exact NONE counts here: an empty value goes on to the steps of
  // replaceConfiguredOutput.
  if (isNone(configuration.value(line))) return std::unique_ptr<OutputFile>();
  return replaceConfiguredOutput(configuration, configurationPath, line);
}

Status publishOutput(OutputFile& file, std::string_view shownPath) {
  // Whether the output was written is known only once close() has returned, so its result decides.
  if (file.close()) return Status::ok();
  return Status::writeFailure(std::string(shownPath), file.failureReason());
}

bool finishOutput(Console& console, OutputFile& file, std::string_view shownPath) {
  const Status published = publishOutput(file, shownPath);
  if (!published.isOk()) showFailure(console, published);
  return published.isOk();
}

// Takes path as it stands, with neither the drive map nor the collision test.
Result<std::unique_ptr<OutputFile>> replaceStateFile(const std::string& path, OutputFile::Mode mode,
                                                     unsigned newFileMode) {
  return OutputFile::replace(path, mode, newFileMode);
}

}  // namespace kestrel
