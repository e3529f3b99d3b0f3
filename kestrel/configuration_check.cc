/*
 * Walks one table of configuration lines, probes each value the way a run would use it, and
 * gathers text and a problem count in one Report that the report functions share.
 * checkConfiguration reads the configuration first and gives up there if that fails; otherwise it
 * keeps two views of the values, one as read and one as kestrel takes them, from which the later
 * steps pick. Drives must be reported before the lines, because a line on a drive without a
 * directory points back to that message. runConfigurationCheck adds the verdict and turns the
 * count into the exit code.
 */
#include "kestrel/configuration_check.h"

#include <cstdio>
#include <cstdlib>

#include "board/config.h"
#include "board/configured_files.h"
#include "board/dos_path.h"
#include "board/state_files.h"
#include "history/history_database.h"
#include "kestrel/caller_log_pass.h"
#include "kestrel/resume_marker.h"
#include "kestrel/run_lock.h"
#include "kestrel/run_recording.h"
#include "kestrel/tally_commit.h"
#include "platform/exit_codes.h"
#include "platform/file_probe.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/standard_output.h"
#include "text/path_parts.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

enum class LineKind { kText, kInput, kOutput };

// Who uses a line decides when it is used at all.
enum class Reader { kKestrel, kKestrelWithLog, kKesfresh, kKesrecnt, kCompanions };

struct LineUse {
  ConfigLine line;
  const char* what;
  LineKind kind;
  Reader reader;
};

// The order of the rows is the order of the report. A row's reader must match the program that
// uses the line, since it selects both the view of the value and the reason why the line may go
// unused.
constexpr LineUse kLineUses[] = {
    {ConfigLine::kBbsName, "BBS name", LineKind::kText, Reader::kKestrel},
    {ConfigLine::kCallerLog, "caller log, read", LineKind::kInput, Reader::kKestrel},
    {ConfigLine::kUploadsAnsi, "uploads bulletin, ANSI", LineKind::kOutput,
     Reader::kKestrelWithLog},
    {ConfigLine::kUploadsPlain, "uploads bulletin, plain", LineKind::kOutput,
     Reader::kKestrelWithLog},
    {ConfigLine::kNewUsersAnsi, "new users bulletin, ANSI", LineKind::kOutput, Reader::kKesfresh},
    {ConfigLine::kNewUsersPlain, "new users bulletin, plain", LineKind::kOutput, Reader::kKesfresh},
    {ConfigLine::kStatisticsAnsi, "statistics bulletin, ANSI", LineKind::kOutput,
     Reader::kKestrelWithLog},
    {ConfigLine::kStatisticsPlain, "statistics bulletin, plain", LineKind::kOutput,
     Reader::kKestrelWithLog},
    {ConfigLine::kDownloadsAnsi, "downloads bulletin, ANSI", LineKind::kOutput,
     Reader::kKestrelWithLog},
    {ConfigLine::kDownloadsPlain, "downloads bulletin, plain", LineKind::kOutput,
     Reader::kKestrelWithLog},
    {ConfigLine::kNetMailLog, "net-mail log, read", LineKind::kInput, Reader::kKestrel},
    {ConfigLine::kNetMailAnsi, "net-mail bulletin, ANSI", LineKind::kOutput, Reader::kKestrel},
    {ConfigLine::kNetMailPlain, "net-mail bulletin, plain", LineKind::kOutput, Reader::kKestrel},
    {ConfigLine::kUserFile, "user file, read", LineKind::kInput, Reader::kCompanions},
    {ConfigLine::kLastCallersAnsi, "last ten callers bulletin, ANSI", LineKind::kOutput,
     Reader::kKesrecnt},
    {ConfigLine::kLastCallersPlain, "last ten callers bulletin, plain", LineKind::kOutput,
     Reader::kKesrecnt},
};

// The configuration as each program reads it: kestrel takes "none" as
// NONE on lines 2 to 13; kesfresh and kesrecnt take only "NONE".
struct Views {
  // Values as read from the file. The companions' lines and the search for collisions use these,
  // so applyLowerCaseNone must not touch them.
  Configuration raw;
  Configuration kestrel;
  bool kesfreshStarts() const {
    return !isNone(kestrel.value(ConfigLine::kNewUsersAnsi)) ||
           !isNone(kestrel.value(ConfigLine::kNewUsersPlain));
  }
  bool kesrecntStarts() const {
    return !isNone(kestrel.value(ConfigLine::kLastCallersAnsi)) ||
           !isNone(kestrel.value(ConfigLine::kLastCallersPlain));
  }
  // A run reads the caller log and lists the tally.
  bool keepsTally() const {
    return !isNone(kestrel.value(ConfigLine::kCallerLog)) &&
           (!isNone(kestrel.value(ConfigLine::kDownloadsAnsi)) ||
            !isNone(kestrel.value(ConfigLine::kDownloadsPlain)));
  }
  const std::string& valueFor(const LineUse& use) const {
    const bool companion = use.reader == Reader::kKesfresh || use.reader == Reader::kKesrecnt ||
                           use.reader == Reader::kCompanions;
    return companion ? raw.value(use.line) : kestrel.value(use.line);
  }
  // Empty when the line is used by a run; otherwise why not.
  std::string unusedBecause(const LineUse& use) const {
    switch (use.reader) {
      case Reader::kKestrelWithLog:
        return isNone(kestrel.value(ConfigLine::kCallerLog)) ? "not written: line 2 is NONE" : "";
      case Reader::kKesfresh:
        return kesfreshStarts() ? "" : "not written: kesfresh is not started";
      case Reader::kKesrecnt:
        return kesrecntStarts() ? "" : "not written: kesrecnt is not started";
      case Reader::kCompanions:
        return kesfreshStarts() || kesrecntStarts()
                   ? ""
                   : "not read: kesfresh and kesrecnt are not started";
      case Reader::kKestrel:
        return "";
    }
    return "";
  }
};

class Report {
 public:
  void line(const std::string& text) { text_ += text + "\n"; }
  // Goes through line(), so the count rises together with the text it stands for. The count
  // decides the exit code; warnings use line() and leave it alone.
  void problem(const std::string& text) {
    line(text);
    ++problems_;
  }
  CheckReport done(bool readConfiguration) { return {text_, problems_, readConfiguration}; }

 private:
  std::string text_;
  int problems_ = 0;
};

// The state of one path of the configuration; false when a run would fail
// on it.
ProbeResult probePath(const LineUse& use, const std::string& value) {
  // The drive comes first: without a mapping there is no host path to search for twins or to
  // probe. A zero letter means the path has no such drive, and the tests go on.
  if (const char letter = unmappedDriveLetter(value)) {
    return {false, std::string("drive ") + letter + ": is not mapped (" +
                       driveVariableName(letter) + " is not set)"};
  }
  if (std::string twins = configuredPathAmbiguity(value); !twins.empty()) return {false, twins};
  const std::string resolved = resolveConfiguredPath(value);
  return use.kind == LineKind::kInput ? probeInput(resolved) : probeOutput(resolved);
}

// kessetup cuts an answer to its field without a sign on a terminal, so a
// path of exactly the field's length may be the start of a longer one.
void reportPathLength(Report& report, const std::string& value) {
  // Only the exact length is suspect: a shorter answer was not cut, and a longer one cannot have
  // come from the field. The warning is no problem, so the exit code stays as it is.
  if (value.size() != kSetupPathLength) return;
  report.line(
      formatText("    WARNING the path has %zu characters, as many as a kessetup field "
                 "holds: it may have been cut",
                 kSetupPathLength));
}

void reportLine(Report& report, const Views& views, const LineUse& use) {
  const std::string& value = views.valueFor(use);
  // Two columns of number, two blanks and 34 columns of description put the value at column 39; a
  // longer description would push it out of line.
  const std::string head = formatText("%2d  %-34s", lineNumber(use.line), use.what);
  if (use.kind == LineKind::kText) {
    report.line(head + value);
    return;
  }
  const bool noneAllowed = use.line != ConfigLine::kUserFile;
  if (noneAllowed && isNone(value)) {
    report.line(head + value + ": switched off");
    return;
  }
  report.line(head + value);
  // Asked before the path is probed, so that a bad path on a line no run uses adds no problem.
  // Returning here also leaves out the length warning.
  const std::string unused = views.unusedBecause(use);
  if (!unused.empty()) {
    report.line("    " + unused);
    return;
  }
  // reportDrives has already counted this drive as one problem; probing here would count it again
  // for each path.
  if (const char letter = driveWithoutDirectory(value)) {
    report.line(std::string("    not looked at: drive ") + letter + ": names no directory (above)");
    return;
  }
  const ProbeResult result = probePath(use, value);
  // An unmapped drive or an empty value has no absolute path to show, so the state stands alone,
  // as in "PROBLEM drive C: is not mapped".
  const std::string where = unmappedDriveLetter(value) != 0 || value.empty()
                                ? std::string()
                                : absolutePath(resolveConfiguredPath(value)) + ": ";
  if (result.usable) {
    report.line("    " + where + result.state);
  } else {
    report.problem("    PROBLEM " + where + result.state);
  }
  if (use.line == ConfigLine::kCallerLog && result.usable) {
    const Status cut = ctrlZFaultOfLog(resolveConfiguredPath(value), value);
    if (!cut.isOk()) report.problem("    PROBLEM " + cut.reason());
  }
  // Independent of the probe: the position kept here may belong to another log even when this one
  // is missing. The first star takes the optional out of the Result and the second the position
  // out of the optional, so both tests must come before them.
  if (use.line == ConfigLine::kCallerLog) {
    const Result<std::optional<ResumePosition>> position = readResumePosition();
    const Status other =
        position.isOk() && *position ? otherBoardsLog(**position, value) : Status::ok();
    if (!other.isOk()) report.problem("    PROBLEM " + other.reason());
  }
  reportPathLength(report, value);
}

// What the file itself holds besides its values: a byte-order mark its
// editor put there (dropped), fewer lines than a run reads.
void reportFileShape(Report& report, const Configuration& raw) {
  if (raw.byteOrderMark) {
    report.line(
        "The configuration begins with a UTF-8 byte-order mark: dropped, not part of line 1");
  }
  const size_t lines = raw.linesInFile;
  if (lines >= kConfigurationLines) return;
  const std::string empty =
      lines + 1 == kConfigurationLines
          ? formatText("line %zu is empty", kConfigurationLines)
          : formatText("lines %zu to %zu are empty", lines + 1, kConfigurationLines);
  report.line(
      formatText("WARNING the configuration has %zu of %zu lines: ", lines, kConfigurationLines) +
      empty);
}

// A drive mapped to no directory fails every path on it the same way:
// one problem for the drive, not one for each of its paths.
void reportDrives(Report& report, const Views& views) {
  std::string reported;
  for (const LineUse& use : kLineUses) {
    // A drive named only by unused lines would not stop a run, so it is not reported; the BBS name
    // is not a path.
    if (use.kind == LineKind::kText || !views.unusedBecause(use).empty()) continue;
    const char letter = driveWithoutDirectory(views.valueFor(use));
    if (letter == 0 || reported.find(letter) != std::string::npos) continue;
    reported += letter;
    report.problem("PROBLEM " + driveWithoutDirectoryText(letter));
  }
}

// Works on the values as read and on the path of the configuration, which is itself a file no
// output may overwrite. Two outputs that share a file are two collisions, one seen from each line,
// and count as two problems.
void reportCollisions(Report& report, const Configuration& raw, const std::string& path) {
  const auto collisions = findCollisions(raw, path);
  if (collisions.empty()) {
    report.line(
        "Collisions: none; no output is the configuration, an input, another output or a file "
        "kept in the current directory");
    return;
  }
  for (const Collision& collision : collisions) {
    report.problem(formatText("PROBLEM line %d: ", lineNumber(collision.output)) +
                   collisionText(collision));
  }
}

// A kept file of another user's is what a run as root leaves behind: the
// next run as the board's user may not be able to replace it.
void reportOwners(Report& report) {
  for (const StateFile& kept : kStateFiles) {
    const std::string owner = otherOwnerOf(kept.name);
    if (owner.empty()) continue;
    report.line(std::string("WARNING ") + kept.name + " belongs to " + owner + ", not to " +
                runningUser() + " who runs this: run kestrel as the board's user only");
  }
}

// Another user's link at a kept file that the commit replaces stops a
// run that keeps the tally before it reads anything.
void reportForeignLinks(Report& report) {
  // One Status carries one link, so at most one problem comes from here, however many links are
  // foreign.
  const Status links = checkKeptLinks();
  if (links.isOk()) return;
  report.problem("PROBLEM " + links.path() + ": " + links.reason() + "; a run would stop on it");
}

// A run keeps its tally in the current directory, not beside the
// configuration: a tally there and none here is a run started in the
// wrong directory, which would start a new tally here.
void reportNewTally(Report& report, const std::string& configurationPath) {
  if (fileExists(kTallyFile)) return;
  report.line(newTallyText(absolutePath("")));
  const std::string directory = directoryOf(absolutePath(resolveConfiguredPath(configurationPath)));
  const std::string theirTally = directory + "/" + kTallyFile;
  // Identity is compared instead of spelling, because the current directory may have been reached
  // by a different path or link.
  if (!fileExists(theirTally) || fileIdentity(directory).sameFileAs(fileIdentity("."))) return;
  report.line("WARNING " + theirTally +
              " is beside the configuration, but a run keeps its tally in the current "
              "directory: cd " +
              directory + " first");
}

void reportStateDirectory(Report& report, const Views& views,
                          const std::string& configurationPath) {
  const ProbeResult tally = probeOutput(kTallyFile);
  const std::string text = "Current directory " + absolutePath("") + " (" + kTallyFile + ", " +
                           kMarkerFile + ", " + kLastCallersLogFile + "): ";
  if (tally.usable) {
    report.line(text + "writable");
  } else {
    report.problem("PROBLEM " + text + tally.state);
  }
  // Without a tally to keep, neither a new tally nor a link at a kept file matters to the run;
  // ownership is looked at in either case.
  if (views.keepsTally()) reportNewTally(report, configurationPath);
  reportOwners(report);
  if (views.keepsTally()) reportForeignLinks(report);
}

// The lock opened and let go as a run takes it: a run stops on the same.
void reportLock(Report& report) {
  const std::string name = kRunLockFile;
  // An empty result means the lock could be taken. A refusal splits in two: held means another run
  // has it, and otherwise error tells why the lock file could not be opened or made.
  const std::optional<LockRefusal> refused = tryRunLock();
  if (!refused) {
    report.line("Lock " + name + ": free");
  } else if (refused->held) {
    const std::string holder = lockHolderText(name, *refused);
    report.problem("PROBLEM lock " + name +
                   ": held, another kestrel run is working in this directory" +
                   (holder.empty() ? "" : " (" + holder + ")"));
  } else {
    report.problem("PROBLEM lock " + name + ": cannot be opened or made: " +
                   systemErrorText(refused->error) + "; a run would stop on it");
  }
}

void reportHistory(Report& report) {
  const HistoryProbe probe = probeHistory(historyFileSetting(std::getenv("KESTREL_HISTORY")));
  if (probe.usable) {
    report.line(probe.line);
  } else {
    report.problem(probe.line);
  }
  if (!probe.waitingProblem.empty()) report.problem(probe.waitingProblem);
  if (!probe.setAside.empty()) report.line(probe.setAside);
}

// kesorder's exit code is not looked at, so its absence costs only the
// sorting; the other two are part of the run.
void reportCompanions(Report& report, const Views& views) {
  const struct {
    const char* program;
    bool needed;
  } companions[] = {
      {"kesorder", false},
      {"kesfresh", views.kesfreshStarts()},
      {"kesrecnt", views.kesrecntStarts()},
  };
  for (const auto& companion : companions) {
    const std::string found = findCompanion(companion.program);
    const std::string name = std::string("Companion ") + companion.program + ": ";
    if (!found.empty()) {
      report.line(name + found);
    } else if (companion.needed) {
      report.problem("PROBLEM " + name + "not found beside kestrel nor along PATH");
    } else {
      report.line(name + "not found (not needed by this configuration, or only to sort)");
    }
  }
}

}  // namespace

CheckReport checkConfiguration(const std::string& configurationPath) {
  Report report;
  Views views;
  const ProbeResult configuration = probeInput(resolveConfiguredPath(configurationPath));
  // The file is read only after the probe passed; otherwise a failed Result takes its place, so
  // one test below covers both. The message then tells them apart: the probe's state, or "a read
  // failed" for a file that looked readable.
  const Result<Configuration> read =
      configuration.usable
          ? readConfigurationFile(resolveConfiguredPath(configurationPath), kKestrelBbsNameLimit)
          : Result<Configuration>(Status::openFailure(configurationPath, Direction::kInput));
  if (!read.isOk()) {
    report.problem("PROBLEM configuration " + configurationPath + ": " +
                   (configuration.usable ? "a read failed" : configuration.state));
    return report.done(false);
  }
  views.raw = *read;
  // The copy comes before applyLowerCaseNone, which changes its argument; applied to raw, it would
  // hide from the companions' lines what those programs really read.
  views.kestrel = views.raw;
  applyLowerCaseNone(views.kestrel);
  report.line("Configuration " + configurationPath + " (" +
              absolutePath(resolveConfiguredPath(configurationPath)) + ")");
  reportFileShape(report, views.raw);
  reportDrives(report, views);
  for (const LineUse& use : kLineUses) reportLine(report, views, use);
  reportCollisions(report, views.raw, configurationPath);
  reportStateDirectory(report, views, configurationPath);
  reportHistory(report);
  reportCompanions(report, views);
  reportLock(report);
  return report.done(true);
}

int runConfigurationCheck(const std::string& configurationPath) {
  CheckReport report = checkConfiguration(configurationPath);
  // One problem gives "1 problem." and two give "2 problems."; an unreadable configuration counts
  // as one and ends here too.
  if (report.problems == 0) {
    report.text += "A run would find every file.\n";
  } else {
    report.text += formatText("A run would not find every file: %d problem%s.\n", report.problems,
                              report.problems == 1 ? "" : "s");
  }
  std::fwrite(report.text.data(), 1, report.text.size(), stdout);
  return finishStandardOutput(report.problems == 0 ? kExitSuccess : kExitFailure);
}

}  // namespace kestrel
