#include "kesrecnt/kesrecnt.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "board/config.h"
#include "board/configured_files.h"
#include "board/dos_path.h"
#include "board/host_user_record.h"
#include "board/program_info.h"
#include "board/state_files.h"
#include "board/status.h"
#include "board/user_file_scan.h"
#include "console/console.h"
#include "console/open_failure.h"
#include "kesrecnt/last_callers_log.h"
#include "kesrecnt/recent_callers.h"
#include "platform/exit_codes.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "text/saturating.h"

namespace kestrel {
namespace {

struct Settings {
  std::string configurationPath;
  Configuration configuration;
  std::string bbsName;
  std::string userFile;
  std::string ansiPath;  // "NONE" for no ANSI bulletin
  std::string plainPath;
};

// The files of one run; whichever are open are closed when it ends.
struct Files {
  std::unique_ptr<ByteSource> userFile;
  std::unique_ptr<OutputFile> ansi;
  std::unique_ptr<OutputFile> plain;
};

Status readSettings(const std::string& configurationPath, Settings& settings) {
  settings.configurationPath = configurationPath;
  Configuration& configuration = settings.configuration;
  const Status read = loadConfiguration(configurationPath, kConfigurationValueLimit, configuration);
  if (!read.isOk()) return read;
  settings.bbsName = configuration.value(ConfigLine::kBbsName).substr(0, kLastCallersBbsNameLimit);
  settings.userFile = configuration.value(ConfigLine::kUserFile);
  settings.ansiPath = configuration.value(ConfigLine::kLastCallersAnsi);
  settings.plainPath = configuration.value(ConfigLine::kLastCallersPlain);
  return Status::ok();
}

// A bulletin that is on is created now and written at the end; it
// replaces the old one only then, so a run that stops leaves the old one.
Status createBulletin(const Settings& settings, ConfigLine line,
                      std::unique_ptr<OutputFile>& file) {
  return openConfiguredBulletin(settings.configuration, settings.configurationPath, line, file);
}

Status openFiles(const Settings& settings, Files& files) {
  Status status = openConfiguredInput(settings.userFile, files.userFile);
  if (!status.isOk()) return status;
  status = createBulletin(settings, ConfigLine::kLastCallersAnsi, files.ansi);
  if (!status.isOk()) return status;
  return createBulletin(settings, ConfigLine::kLastCallersPlain, files.plain);
}

int32_t scanUserFile(ByteSource& userFile, Console& console, RecentCallers& callers) {
  console.setTextColour(kYellow);
  showStatus(console, 5, "Looking for Last 10 Callers Processing User ");
  HostUserReader reader(userFile);
  HostUserRecord record;
  int32_t userCount = 0;
  ProgressFigure figure(49, kStatusRow);
  while (reader.next(record)) {
    countOne(userCount);
    figure.show(console, userCount);
    callers.offer(record);
  }
  figure.finish(console);
  return userCount;
}

// The log is created only now, after the scan. It holds the callers'
// phone numbers: a new log is readable by its owner alone. written
// becomes false when it could not be written in full (its message is
// then shown).
Status writeLog(Console& console, int32_t userCount, const RecentCallers& callers, bool& written) {
  std::unique_ptr<OutputFile> log;
  const Status status =
      replaceStateFile(kLastCallersLogFile, OutputFile::Mode::kText, kPrivateFileMode, log);
  if (!status.isOk()) return status;
  log->write(lastCallersLog(userCount, callers));
  written = finishOutput(console, *log, kLastCallersLogFile);
  return Status::ok();
}

bool writeBulletin(Console& console, OutputFile& file, const std::string& shownPath,
                   const std::string& text) {
  showStatusRowOnly(console, 1, "Now Creating " + shownPath + " file!");
  file.write(text);
  return finishOutput(console, file, shownPath);
}

int run(const std::string& configurationPath, Console& console) {
  Settings settings;
  Files files;
  Status status = readSettings(configurationPath, settings);
  if (status.isOk()) status = openFiles(settings, files);
  if (!status.isOk()) {
    showFailure(console, status);
    return kExitFailure;
  }
  const std::string title = lastCallersTitle(settings.bbsName);
  RecentCallers callers;
  const int32_t userCount = scanUserFile(*files.userFile, console, callers);
  if (files.userFile->failed()) {
    // The last callers of the unread users are unknown: nothing is written.
    showFailure(console, Status::readFailure(settings.userFile, files.userFile->failureReason()));
    return kExitFailure;
  }
  callers.toTwelveHourClock();
  bool allWritten = true;
  status = writeLog(console, userCount, callers, allWritten);
  if (!status.isOk()) {
    showFailure(console, status);
    return kExitFailure;
  }
  callers.cutNames(kLastCallersNameWidth);
  const auto rows = bulletinRows(callers);
  if (files.ansi) {
    allWritten &= writeBulletin(console, *files.ansi, settings.ansiPath,
                                lastCallersBulletinText(BulletinForm::kAnsi, title, rows));
  }
  if (files.plain) {
    allWritten &= writeBulletin(console, *files.plain, settings.plainPath,
                                lastCallersBulletinText(BulletinForm::kPlain, title, rows));
  }
  return allWritten ? kExitSuccess : kExitFailure;
}

constexpr const char* kKesrecntHelp =
    "Usage: kesrecnt CONFIGURATION\n"
    "Writes the last ten callers bulletin (configuration lines 15 and 16) from\n"
    "the host's user file (line 14), titled with the BBS name (line 1), and the\n"
    "operator's log kesrecnt.log in the current directory. kestrel runs it at\n"
    "the end of every run.\n"
    "  kesrecnt --help     this text\n"
    "  kesrecnt --version  the version\n";

}  // namespace

int runKesrecnt(int argc, char** argv) {
  if (const auto code = answerHelpOrVersion(argc, argv, "kesrecnt", kKesrecntHelp)) return *code;
  auto console = makeConsole();
  const int code = runKesrecnt(argc, argv, *console);
  return finishConsole(std::move(console), code);
}

int runKesrecnt(int argc, char** argv, Console& console) {
  // No argument names no file: the open of an empty path fails.
  return run(argc > 1 ? argv[1] : "", console);
}

}  // namespace kestrel
