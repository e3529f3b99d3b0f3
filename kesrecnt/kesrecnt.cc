/*
 * Reads the host's user file once, gathers the latest callers, and writes them to the operator's
 * log and to the bulletins that are on. runKesrecnt hands runUserFileProgram a LastCallers object,
 * whose start, scan and finish must run in that order because they share its state: start builds
 * the title, scan fills the caller list and the count, and finish turns all three into text. The
 * log comes first, with the names at full length, and the bulletins follow from the same list once
 * it is cut.
 */
#include "kesrecnt/kesrecnt.h"

#include <cstdint>
#include <memory>
#include <string>

#include "board/config.h"
#include "board/configured_files.h"
#include "board/host_user_record.h"
#include "board/state_files.h"
#include "board/user_file_program.h"
#include "board/user_file_scan.h"
#include "console/console.h"
#include "kesrecnt/last_callers_log.h"
#include "kesrecnt/recent_callers.h"
#include "platform/exit_codes.h"
#include "platform/files.h"
#include "platform/status.h"
#include "text/saturating.h"

namespace kestrel {
namespace {

// The log is created only now, after the scan. It holds the callers'
// phone numbers: a new log is readable by its owner alone. written
// becomes false when it could not be written in full (its message is
// then shown).
Status writeLog(Console& console, int32_t userCount, const RecentCallers& callers, bool& written) {
  // The two failures are told apart: a log that cannot be opened returns its status and leaves
  // written alone, while one that opened but failed in writing returns ok with written false, so
  // the bulletins still follow.
  Result<std::unique_ptr<OutputFile>> opened =
      replaceStateFile(kLastCallersLogFile, OutputFile::Mode::kText, kPrivateFileMode);
  if (!opened.isOk()) return opened.status();
  std::unique_ptr<OutputFile>& log = *opened;
  log->write(lastCallersLog(userCount, callers));
  written = finishOutput(console, *log, kLastCallersLogFile);
  return Status::ok();
}

// A bulletin that is on is written whole at the end.
bool writeBulletin(Console& console, PairedBulletin& bulletin, const std::string& text) {
  // A form that is switched off has no file and counts as written, so it cannot turn the exit code
  // into a failure.
  if (!bulletin.file) return true;
  showStatusRowOnly(console, 1, "Now Creating " + bulletin.shownPath + " file!");
  bulletin.file->write(text);
  return finishOutput(console, *bulletin.file, bulletin.shownPath);
}

class LastCallers : public UserFileProgram {
 public:
  ConfigLine ansiLine() const override { return ConfigLine::kLastCallersAnsi; }
  ConfigLine plainLine() const override { return ConfigLine::kLastCallersPlain; }

  void start(UserFileRun& run, Console& console) override {
    title_ = lastCallersTitle(
        run.configuration.value(ConfigLine::kBbsName).substr(0, kLastCallersBbsNameLimit));
    console.setTextColour(kYellow);
    showStatus(console, 5, "Looking for Last 10 Callers Processing User ");
  }

  void scan(UserFileRun& run, Console& console) override {
    HostUserReader reader(*run.userFile);
    HostUserRecord record;
    // The prompt starts in column 5 and is 44 characters long, so the figure belongs in column 49;
    // a change to the prompt's text has to move it.
    ProgressFigure figure(49, kStatusRow);
    while (reader.next(record)) {
      countOne(userCount_);
      figure.show(console, userCount_);
      callers_.offer(record);
    }
    figure.finish(console);
  }

  int finish(UserFileRun& run, Console& console) override {
    callers_.toTwelveHourClock();
    bool allWritten = true;
    const Status status = writeLog(console, userCount_, callers_, allWritten);
    if (!status.isOk()) {
      showFailure(console, status);
      return kExitFailure;
    }
    // This changes the list itself, so it must come after the log, which shows the uncut names.
    callers_.cutNames(kLastCallersNameWidth);
    const auto rows = bulletinRows(callers_);
    // Unlike &&, the &= operator evaluates its right side even after a failure, so a failed ANSI
    // bulletin does not keep the plain one from being written.
    allWritten &= writeBulletin(console, run.ansi,
                                lastCallersBulletinText(BulletinForm::kAnsi, title_, rows));
    allWritten &= writeBulletin(console, run.plain,
                                lastCallersBulletinText(BulletinForm::kPlain, title_, rows));
    return allWritten ? kExitSuccess : kExitFailure;
  }

 private:
  std::string title_;
  RecentCallers callers_;
  int32_t userCount_ = 0;
};

}  // namespace

const std::string_view kKesrecntHelp =
    "Usage: kesrecnt CONFIGURATION\n"
    "Writes the last ten callers bulletin (configuration lines 15 and 16) from\n"
    "the host's user file (line 14), titled with the BBS name (line 1), and the\n"
    "operator's log kesrecnt.log in the current directory. kestrel runs it at\n"
    "the end of every run. Off a terminal a failure's reason is followed by a\n"
    "line naming the configuration line and the path in quotes.\n"
    "Off a terminal a dated line on standard error marks each run's start and\n"
    "its end with the exit code (KESTREL_TRACE=off leaves them out).\n"
    "  kesrecnt --help     this text\n"
    "  kesrecnt --version  the version\n";

const Program kKesrecntProgram{
    .name = "kesrecnt", .help = kKesrecntHelp, .run = runKesrecnt, .traced = true};

int runKesrecnt(const Arguments& arguments, Console& console) {
  LastCallers program;
  return runUserFileProgram(arguments, console, program);
}

}  // namespace kestrel
