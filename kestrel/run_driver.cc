#include "kestrel/run_driver.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "board/configured_files.h"
#include "board/dos_path.h"
#include "board/line_reader.h"
#include "board/program_info.h"
#include "board/version.h"
#include "console/console.h"
#include "kestrel/caller_log_fields.h"
#include "kestrel/caller_log_pass.h"
#include "kestrel/configuration_check.h"
#include "kestrel/netmail_bulletin.h"
#include "kestrel/run_lock.h"
#include "kestrel/run_state.h"
#include "platform/exit_codes.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "text/centred.h"

namespace kestrel {
namespace {

constexpr const char* kKestrelHelp =
    "Usage: kestrel CONFIGURATION OPTION\n"
    "Writes the bulletins of the board that the 16-line CONFIGURATION file\n"
    "describes, from the directory that keeps its download tally, then runs\n"
    "kesfresh and kesrecnt. An OPTION beginning with S sorts the tally by file\n"
    "name; any other (N) keeps the order in which names first appeared.\n"
    "Example: kestrel KESTREL.CFG S\n"
    "Exit code 0 for a complete run, 1 for a file that could not be opened,\n"
    "read or written, another run working in the directory, memory running\n"
    "out, or a companion program that failed.\n"
    "  kestrel --check CONFIGURATION\n"
    "shows, for each line of CONFIGURATION, what it is for, its value, the path\n"
    "it resolves to and whether a run could read or write it, then the lock\n"
    "and the companions; it writes and starts nothing, and ends with 0 when a\n"
    "run would find every file, 1 otherwise.\n"
    "  kestrel --help     this text\n"
    "  kestrel --version  the version\n";
constexpr size_t kCentredNameWidth = 25;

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

// The first line gives the period start date; the pass takes it too only
// when it is a caller record.
Status runCallerLogPhase(RunState& state) {
  const std::string& logPath = state.config.value(ConfigLine::kCallerLog);
  if (Status opened = openConfiguredInput(logPath, state.callerLog); !opened.isOk()) return opened;
  DosLineReader log(*state.callerLog, kCallerLogLineLimit, LongLines::kSplit);
  std::string_view firstLine;
  if (log.next(firstLine)) state.periodStartDate = dateAfterOn(firstLine);
  if (log.failed()) return Status::readFailure(logPath, state.callerLog->failureReason());
  Status status = openBulletinFile(state, ConfigLine::kStatisticsAnsi, state.ansiStatistics);
  if (status.isOk())
    status = openBulletinFile(state, ConfigLine::kStatisticsPlain, state.plainStatistics);
  if (!status.isOk()) return status;
  const bool tallyOn = !isNone(state.config.value(ConfigLine::kDownloadsAnsi)) ||
                       !isNone(state.config.value(ConfigLine::kDownloadsPlain));
  status = state.tally.prepare(tallyOn, *state.callerLog, logPath);
  if (!status.isOk()) return status;
  return runCallerLogPass(state, log, firstLine);
}

Status runNetMailPhase(RunState& state) {
  Status status = openBulletinFile(state, ConfigLine::kNetMailPlain, state.plainNetMail);
  if (status.isOk()) status = openBulletinFile(state, ConfigLine::kNetMailAnsi, state.ansiNetMail);
  if (!status.isOk()) return status;
  if (isNone(state.config.value(ConfigLine::kNetMailLog)) ||
      (!state.plainNetMail && !state.ansiNetMail))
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

// A tally or resume marker that cannot be put in place costs the next run
// this run's counts (it counts them again), but this run's bulletins are
// complete: the run goes on to start the companions and ends with exit
// code 1.
void storeMarker(RunState& state) {
  if (!state.ansiDownloadsOn && !state.plainDownloadsOn) return;
  const Status stored = state.tally.finish();
  if (stored.isOk()) return;
  showFailure(state.console, stored);
  state.writeFailed = true;
}

// A companion draws on the same screen: what kestrel has drawn so far
// goes out first. A companion that could not be started or failed is
// named in failures, one line each.
void startCompanion(RunState& state, const char* program, const std::string& configurationPath,
                    std::string& failures) {
  state.console.flush();
  const std::string failure =
      companionFailureLine(program, runCompanion(program, configurationPath));
  if (!failure.empty()) failures += failure + "\n";
}

// Both companions run whatever became of the first; the lines of those
// that failed are returned.
std::string startCompanions(RunState& state, const std::string& configurationPath) {
  const Configuration& c = state.config;
  std::string failures;
  if (!isNone(c.value(ConfigLine::kNewUsersAnsi)) || !isNone(c.value(ConfigLine::kNewUsersPlain)))
    startCompanion(state, "kesfresh", configurationPath, failures);
  if (!isNone(c.value(ConfigLine::kLastCallersAnsi)) ||
      !isNone(c.value(ConfigLine::kLastCallersPlain)))
    startCompanion(state, "kesrecnt", configurationPath, failures);
  return failures;
}

// After a complete run the file, if open, replaces its bulletin: true
// when it was written in full, and a file that was not is named on the
// screen with the reason. After a stop it is dropped, and the bulletin
// stays as it was.
bool closeBulletin(RunState& state, std::unique_ptr<OutputFile>& file, ConfigLine line,
                   bool complete) {
  if (file == nullptr) return true;
  if (!complete) {
    file.reset();
    return true;
  }
  const bool written = finishOutput(state.console, *file, state.config.value(line));
  file.reset();
  return written;
}

// Whether the run went through all its steps (its companions may still
// have failed) or stopped part-way.
enum class RunEnd { kStopped, kComplete };

// The one way a run ends: the files closed in their fixed order, each
// checked, and the exit code.
int shutdown(RunState& state, int exitCode, RunEnd end = RunEnd::kStopped) {
  state.callerLog.reset();
  const bool complete = end == RunEnd::kComplete;
  bool written = closeBulletin(state, state.ansiUploads, ConfigLine::kUploadsAnsi, complete);
  written &= closeBulletin(state, state.plainUploads, ConfigLine::kUploadsPlain, complete);
  written &= closeBulletin(state, state.ansiStatistics, ConfigLine::kStatisticsAnsi, complete);
  written &= closeBulletin(state, state.plainStatistics, ConfigLine::kStatisticsPlain, complete);
  written &= closeBulletin(state, state.plainNetMail, ConfigLine::kNetMailPlain, complete);
  written &= closeBulletin(state, state.ansiNetMail, ConfigLine::kNetMailAnsi, complete);
  written &= closeBulletin(state, state.plainDownloads, ConfigLine::kDownloadsPlain, complete);
  written &= closeBulletin(state, state.ansiDownloads, ConfigLine::kDownloadsAnsi, complete);
  if (!written || state.writeFailed || state.tally.failed()) return kExitFailure;
  return exitCode;
}

Status readRunConfiguration(RunState& state, const std::string& path) {
  const Status read = loadConfiguration(path, kKestrelBbsNameLimit, state.config);
  if (!read.isOk()) return read;
  applyLowerCaseNone(state.config);
  state.centredBbsName = centreText(state.config.value(ConfigLine::kBbsName), kCentredNameWidth);
  return Status::ok();
}

}  // namespace

int runKestrel(int argc, char** argv) {
  if (const auto code = answerHelpOrVersion(argc, argv, "kestrel", kKestrelHelp)) return *code;
  if (argc == 3 && std::string_view(argv[1]) == "--check") return runConfigurationCheck(argv[2]);
  auto console = makeConsole();
  std::string companionFailures;
  const int code = runKestrel(argc, argv, *console, companionFailures);
  const int finalCode = finishConsole(std::move(console), code);
  // After the screen is finished, so that on a terminal the lines stay
  // below it and off one they reach the log whole.
  std::fputs(companionFailures.c_str(), stderr);
  return finalCode;
}

int runKestrel(int argc, char** argv, Console& console) {
  std::string companionFailures;
  return runKestrel(argc, argv, console, companionFailures);
}

int runKestrel(int argc, char** argv, Console& console, std::string& companionFailures) {
  RunState state(console);
  showStartUpScreen(console);
  if (argc != 3) {
    showCommandLineError(console);
    return shutdown(state, kExitFailure);
  }
  const std::string configurationPath = argv[1];
  state.configurationPath = configurationPath;
  state.sortOption = static_cast<char>(std::toupper(static_cast<unsigned char>(argv[2][0])));
  if (const Status read = readRunConfiguration(state, configurationPath); !read.isOk()) {
    showFailure(console, read);
    return shutdown(state, kExitFailure);
  }
  // Held until the run has ended, its companions included.
  const std::unique_ptr<FileLock> lock = acquireRunLock();
  if (!lock) {
    showStopMessage(console, kRunLockMessage);
    return shutdown(state, kExitFailure);
  }
  const Status status = runPhases(state);
  if (!status.isOk()) {
    state.tally.abandon();
    showFailure(console, status);
    return shutdown(state, kExitFailure);
  }
  storeMarker(state);
  companionFailures = startCompanions(state, configurationPath);
  return shutdown(state, companionFailures.empty() ? kExitSuccess : kExitFailure,
                  RunEnd::kComplete);
}

}  // namespace kestrel
