#include "kestrel/run_driver.h"

#include <cctype>
#include <string>

#include "kestrel/caller_log_fields.h"
#include "kestrel/caller_log_pass.h"
#include "kestrel/download_tally.h"
#include "kestrel/netmail_bulletin.h"
#include "kestrel/run_lock.h"
#include "kestrel/run_state.h"
#include "common/centred.h"
#include "common/console.h"
#include "common/dos_path.h"
#include "common/exit_codes.h"
#include "common/line_reader.h"
#include "common/process.h"
#include "common/version.h"

namespace kestrel {
namespace {

constexpr size_t kCentredNameWidth = 25;
// Characters of one caller-log read, the line end included.
constexpr size_t kLogLineLimit = 256;

void showStartUpScreen(Console& console) {
  console.clearScreen();
  console.setTextColour(kLightRed);
  writeAt(console, 29, 1, "Orv Software Presents!");
  writeAt(console, 18, 2, "KESTREL, Bulletin Creator for Spitfire BBS's");
  writeAt(console, 18, 3, std::string(44, '-'));
  writeAt(console, 34, 4, std::string("Version ") + kVersion);
  console.setTextColour(kLightBlue);
}

void showCommandLineError(Console& console) {
  writeAt(console, 20, 7, "Command Line Incorrect! ....ABORTING....");
  writeAt(console, 25, 8, "Example: KESTREL KESTREL.CFG S");
}

Status openOutput(RunState& state, ConfigLine line, std::unique_ptr<OutputFile>& file) {
  const std::string& path = state.config.value(line);
  if (isNone(path)) return Status::ok();
  file = OutputFile::create(resolveConfiguredPath(path), OutputFile::Mode::kText);
  if (file == nullptr) return Status::openFailure(path, Direction::kOutput);
  return Status::ok();
}

// The first line gives only the period start date; it is not classified.
Status runCallerLogPhase(RunState& state) {
  const std::string& logPath = state.config.value(ConfigLine::kCallerLog);
  state.callerLog = openInputFile(resolveConfiguredPath(logPath));
  if (state.callerLog == nullptr) return Status::openFailure(logPath, Direction::kInput);
  DosLineReader log(*state.callerLog, kLogLineLimit, LongLines::kSplit);
  std::string_view firstLine;
  if (log.next(firstLine)) state.periodStartDate = dateAfterOn(firstLine);
  if (log.failed()) return Status::readFailure(logPath);
  Status status = openOutput(state, ConfigLine::kStatisticsAnsi, state.ansiStatistics);
  if (status.isOk()) status = openOutput(state, ConfigLine::kStatisticsPlain, state.plainStatistics);
  if (!status.isOk()) return status;
  if (!isNone(state.config.value(ConfigLine::kDownloadsAnsi)) || !isNone(state.config.value(ConfigLine::kDownloadsPlain))) {
    status = prepareDownloadTally(state);
    if (!status.isOk()) return status;
  }
  readResumeMarker(state);
  return runCallerLogPass(state, log);
}

Status runNetMailPhase(RunState& state) {
  Status status = openOutput(state, ConfigLine::kNetMailPlain, state.plainNetMail);
  if (status.isOk()) status = openOutput(state, ConfigLine::kNetMailAnsi, state.ansiNetMail);
  if (!status.isOk()) return status;
  if (isNone(state.config.value(ConfigLine::kNetMailLog)) || (!state.plainNetMail && !state.ansiNetMail))
    return Status::ok();
  return writeNetMailBulletin(state);
}

Status runPhases(RunState& state) {
  if (!isNone(state.config.value(ConfigLine::kCallerLog))) {
    const Status status = runCallerLogPhase(state);
    if (!status.isOk()) return status;
  }
  return runNetMailPhase(state);
}

// The resume marker that cannot be written costs the next run its place
// in the log, but this run's bulletins are complete: the run goes on to
// start the companions and ends with exit code 1.
void storeMarker(RunState& state) {
  if (!state.ansiDownloadsOn && !state.plainDownloadsOn) return;
  if (storeResumeMarker(state)) return;
  showOpenFailure(state.console, "kestrel.dat", Direction::kOutput);
  state.writeFailed = true;
}

// A companion draws on the same screen: what kestrel has drawn so far
// goes out first.
void startCompanion(RunState& state, const char* program, const std::string& configurationPath) {
  state.console.flush();
  runCompanion(program, configurationPath);
}

void startCompanions(RunState& state, const std::string& configurationPath) {
  const Configuration& c = state.config;
  if (!isNone(c.value(ConfigLine::kNewUsersAnsi)) || !isNone(c.value(ConfigLine::kNewUsersPlain)))
    startCompanion(state, "kesfresh", configurationPath);
  if (!isNone(c.value(ConfigLine::kLastCallersAnsi)) || !isNone(c.value(ConfigLine::kLastCallersPlain)))
    startCompanion(state, "kesrecnt", configurationPath);
}

// True when the file, if open, was written in full; a file that was not
// is named on the screen.
bool closeBulletin(RunState& state, std::unique_ptr<OutputFile>& file, ConfigLine line) {
  if (file == nullptr) return true;
  const bool written = file->close();
  file.reset();
  if (!written) showWriteFailure(state.console, state.config.value(line));
  return written;
}

// The one way a run ends: the files closed in their fixed order, each
// checked, and the exit code.
int shutdown(RunState& state, int exitCode) {
  state.callerLog.reset();
  bool written = closeBulletin(state, state.ansiUploads, ConfigLine::kUploadsAnsi);
  written &= closeBulletin(state, state.plainUploads, ConfigLine::kUploadsPlain);
  written &= closeBulletin(state, state.ansiStatistics, ConfigLine::kStatisticsAnsi);
  written &= closeBulletin(state, state.plainStatistics, ConfigLine::kStatisticsPlain);
  written &= closeBulletin(state, state.plainNetMail, ConfigLine::kNetMailPlain);
  written &= closeBulletin(state, state.ansiNetMail, ConfigLine::kNetMailAnsi);
  written &= closeBulletin(state, state.plainDownloads, ConfigLine::kDownloadsPlain);
  written &= closeBulletin(state, state.ansiDownloads, ConfigLine::kDownloadsAnsi);
  if (!written || state.writeFailed) return kExitFailure;
  return exitCode;
}

Status readRunConfiguration(RunState& state, const std::string& path) {
  const Status read = inputStatus(
      readConfigurationFile(resolveConfiguredPath(path), kKestrelBbsNameLimit, state.config), path);
  if (!read.isOk()) return read;
  applyLowerCaseNone(state.config);
  state.centredBbsName = centreText(state.config.value(ConfigLine::kBbsName), kCentredNameWidth);
  return Status::ok();
}

}  // namespace

int runKestrel(int argc, char** argv) {
  auto console = makeConsole();
  const int code = runKestrel(argc, argv, *console);
  return finishConsole(std::move(console), code);
}

int runKestrel(int argc, char** argv, Console& console) {
  RunState state(console);
  showStartUpScreen(console);
  if (argc != 3) {
    showCommandLineError(console);
    return shutdown(state, kExitFailure);
  }
  const std::string configurationPath = argv[1];
  state.sortOption = static_cast<char>(std::toupper(static_cast<unsigned char>(argv[2][0])));
  if (const Status read = readRunConfiguration(state, configurationPath); !read.isOk()) {
    showFailure(console, read);
    return shutdown(state, kExitFailure);
  }
  // Held until the run has ended, its companions included.
  const std::unique_ptr<RunLock> lock = RunLock::acquire();
  if (!lock) {
    showStopMessage(console, kRunLockMessage);
    return shutdown(state, kExitFailure);
  }
  const Status status = runPhases(state);
  if (!status.isOk()) {
    showFailure(console, status);
    return shutdown(state, kExitFailure);
  }
  storeMarker(state);
  startCompanions(state, configurationPath);
  return shutdown(state, kExitSuccess);
}

}  // namespace kestrel
