#include "kestrel/run_recording.h"

#include <ctime>

#include "board/configured_files.h"
#include "board/state_files.h"
#include "board/version.h"
#include "history/history_build.h"
#include "history/history_database.h"
#include "history/history_reader.h"
#include "history/pending_run.h"
#include "history/record_run.h"
#include "history/run_record_reader.h"
#include "history/schema.h"
#include "platform/file_kind.h"
#include "platform/file_probe.h"
#include "platform/files.h"
#include "platform/path_entry.h"

namespace kestrel {
namespace {

std::string localTime(const char* format) {
  const std::time_t now = std::time(nullptr);
  char text[32] = "";
  if (const std::tm* local = std::localtime(&now)) std::strftime(text, sizeof text, format, local);
  return text;
}

// The newest run waiting in "kestrel.run", read as far as its trailer;
// in a file that does not read back, the last of its intact runs when
// that one ends the file. None when that tells nothing: *stands then
// says whether the file stands.
std::optional<RunRecord> newestWaitingRun(bool* stands) {
  *stands = pathEntry(kWaitingRunsFile).exists;
  Result<std::unique_ptr<ByteSource>> waiting = openInputFile(kWaitingRunsFile);
  if (!waiting.isOk()) return std::nullopt;
  ByteSource& file = **waiting;
  if (auto runs = readWaitingRuns(file, WaitingCheck::kTrailers); runs && !file.failed())
    return std::move(runs->back().fields);
  if (file.failed()) return std::nullopt;
  std::vector<RunSpan> intact = intactRuns(file);
  if (file.failed() || intact.empty() || intact.back().to != file.size()) return std::nullopt;
  return std::move(intact.back().run.fields);
}

}  // namespace

std::string localDateToday() { return localTime("%Y-%m-%d"); }

std::string localTimeNow() { return localTime("%Y-%m-%d %H:%M:%S"); }

RecordedResumeSource recordedResumeSource(const std::optional<std::string>& historyFile) {
  if (!historyFile) return {};
  return [file = *historyFile]() -> std::optional<RecordedResume> {
    bool waits = false;
    if (const auto newest = newestWaitingRun(&waits))
      return RecordedResume{newest->lastCaller, newest->resumePosition};
    // The newest run waiting is damaged: the history's last run is older,
    // and resuming after it would count the waiting runs' lines again.
    if (waits) return std::nullopt;
    HistoryDatabase history;
    std::optional<RunSummary> last;
    if (!history.open(file, HistoryDatabase::Use::kRead).isOk() ||
        !HistoryReader(history).lastRun(last).isOk() || !last)
      return std::nullopt;
    return RecordedResume{last->lastCaller, last->resumePosition};
  };
}

RecordedResumeRule historyRuleOf(const TallyKeeper& tally) {
  if (tally.isFirstRun()) return RecordedResumeRule::kFirstRun;
  if (tally.resumedFromHistory()) return RecordedResumeRule::kHistory;
  switch (tally.rule()) {
    case ResumeRule::kFromPosition:
      return RecordedResumeRule::kSameLog;
    case ResumeRule::kMarkerOrRotation:
      return tally.metMarkerCaller() ? RecordedResumeRule::kMarker
                                     : RecordedResumeRule::kReplacedLog;
    case ResumeRule::kAfterRename:
      // The renamed log finished, then the new one from its start.
      return RecordedResumeRule::kReplacedLog;
    case ResumeRule::kMarkerCaller:
    default:
      return RecordedResumeRule::kMarker;
  }
}

Result<std::unique_ptr<OutputFile>> finishRunRecord(RunHistory& history, const TallyKeeper& tally,
                                                    const RunConfiguration& configuration,
                                                    const std::optional<NetMailCapture>& netMail) {
  RunRecord record;
  record.ranAt = localTimeNow();
  record.boardName = configuration.value(ConfigLine::kBbsName);
  record.programVersion = kVersion;
  record.resumeRule = historyRuleOf(tally);
  if (tally.rule() == ResumeRule::kFromPosition) record.logFrom = tally.resumeOffset();
  if (const auto& position = tally.newPosition()) {
    record.logTo = position->offset;
    record.logSize = position->logSize;
    record.resumePosition = encodePosition(*position);
  }
  record.lastCaller = tally.lastCallerText();
  if (netMail)
    record.netMail =
        RecordedNetMail{netMail->lastRunDate,  netMail->lastRunTotal, netMail->importedLine,
                        netMail->rejectedLine, netMail->routedLine,   netMail->passedOnLine};
  return history.finish(tally.tookLeadIn(), tally.tookHeldApart(), std::move(record));
}

HistoryStatus recordWaitingRuns(const std::string& historyFile) {
  // Nothing waits: the history is not even opened (nor made).
  if (!fileExists(kWaitingRunsFile)) return HistoryStatus::ok();
  // No history yet: the runs go into a file built whole. Should that
  // fail, they are recorded as into any history, which then tells why.
  if (fileKindAt(historyFile).kind == FileKind::Kind::kMissing &&
      buildHistory(historyFile, [](HistoryDatabase& history) {
        return recordPendingRunInto(history, kWaitingRunsFile);
      }).isOk()) {
    removeFile(kWaitingRunsFile);
    return HistoryStatus::ok();
  }
  HistoryDatabase history;
  if (HistoryStatus opened = history.open(historyFile, HistoryDatabase::Use::kRecord);
      !opened.isOk())
    return opened;
  return recordPendingRun(history, kWaitingRunsFile);
}

HistoryStatus setAsideFailure(const std::string& setAside) {
  return setAsideStatus(kWaitingRunsFile, setAside);
}

namespace {

// "; 1 run waits in kestrel.run" ("N runs wait" for more), or nothing.
std::string waitingRuns() {
  const WaitingFile waiting = readWaitingFile(kWaitingRunsFile);
  if (!waiting.stands) return {};
  if (waiting.damaged()) return std::string("; ") + kWaitingRunsFile + " is damaged";
  const size_t runs = waiting.runs->size();
  return "; " + std::to_string(runs) + (runs == 1 ? " run waits in " : " runs wait in ") +
         kWaitingRunsFile;
}

// The problem of a damaged "kestrel.run", or nothing.
std::string waitingProblem() {
  if (!readWaitingFile(kWaitingRunsFile).damaged()) return {};
  return std::string("PROBLEM waiting runs ") + kWaitingRunsFile + " (" +
         absolutePath(kWaitingRunsFile) + "): the waiting run record is damaged; the next run " +
         "sets it aside and records the runs that still read back";
}

// The files that earlier runs set aside, or nothing.
std::string setAsideFiles() {
  std::string names = pathEntry(kDamagedRunsFile).exists ? kDamagedRunsFile : "";
  for (int number = 2; pathEntry(damagedRunsFile(number)).exists; ++number)
    names += (names.empty() ? "" : ", ") + damagedRunsFile(number);
  if (names.empty()) return {};
  return "Damaged waiting runs set aside: " + names;
}

// The history file's own line, and whether a run could record in it.
struct HistoryLine {
  bool usable = true;
  std::string line;
};

HistoryLine probeHistoryFile(const std::optional<std::string>& historyFile) {
  if (!historyFile) return {true, "History: none kept (KESTREL_HISTORY=none)"};
  const std::string where = *historyFile + " (" + absolutePath(*historyFile) + "): ";
  const std::string name = "History " + where;
  const std::string problem = "PROBLEM history " + where;
  if (fileKindAt(*historyFile).kind == FileKind::Kind::kMissing)
    return {true, name + "none yet, the first run makes it" + waitingRuns()};
  HistoryDatabase history;
  const HistoryStatus opened = history.open(*historyFile, HistoryDatabase::Use::kInspect);
  if (!opened.isOk()) return {false, problem + opened.reason() + waitingRuns()};
  if (history.openedVersion() < currentSchemaVersion())
    return {true, name + "schema version " + std::to_string(history.openedVersion()) +
                      ", the next run brings it forward" + waitingRuns()};
  int64_t runs = 0;
  std::optional<RunSummary> last;
  HistoryReader reader(history);
  if (HistoryStatus read = reader.runCount(runs); !read.isOk())
    return {false, problem + read.reason()};
  if (HistoryStatus read = reader.lastRun(last); !read.isOk())
    return {false, problem + read.reason()};
  std::string text = name + std::to_string(runs) + " run" + (runs == 1 ? "" : "s") + " recorded";
  if (last) text += ", the last at " + last->ranAt;
  return {true, text + waitingRuns()};
}

}  // namespace

HistoryProbe probeHistory(const std::optional<std::string>& historyFile) {
  const HistoryLine history = probeHistoryFile(historyFile);
  HistoryProbe probe;
  probe.usable = history.usable;
  probe.line = history.line;
  if (historyFile) probe.waitingProblem = waitingProblem();
  probe.setAside = setAsideFiles();
  return probe;
}

}  // namespace kestrel
