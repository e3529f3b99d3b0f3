/*
 * Reads a past caller log into a run record and checks whether a set of logs can join a history.
 * readLogForImport loads the file once, derives the run's key, size and date, then feeds lines to
 * a LogReading. That object scans the lines it takes for downloads and counters, draws the
 * following line when a caller record or an upload needs it, and passes what it finds to a
 * RunRecordBuilder. importOverlap compares the caller spans gathered on the way.
 */
#include "keshist/log_import.h"

#include <functional>
#include <memory>

#include "board/caller_log_fields.h"
#include "board/line_reader.h"
#include "board/version.h"
#include "bulletins/classifier_rules.h"
#include "bulletins/log_scan.h"
#include "history/run_record_builder.h"
#include "platform/byte_source.h"
#include "platform/files.h"
#include "text/decimal.h"

namespace kestrel {
namespace {

// A pointer to a member can be compared but carries no name, so the table is searched; a counter
// missing from it gives an empty name.
std::string_view nameOf(int32_t ActivityCounters::*counter) {
  for (const NamedCounter& named : namedCounters())
    if (named.counter == counter) return named.name;
  return {};
}

// What the reading of one log keeps from line to line.
class LogReading {
 public:
  LogReading(DosLineReader& reader, ImportedLog& log) : reader_(reader), log_(log) {}

  void takeLine(std::string_view line) {
    const LogLineScan scan = classify(line);
    // The caller record is tested first and a line takes one branch at most. takeCallerRecord and
    // takeUpload also consume the line after theirs, so that line does not come back here as a
    // record of its own.
    if (scan.holds(PassText::kCallerRecord)) {
      takeCallerRecord(line);
    } else if (scan.holds(PassText::kUpload)) {
      takeUpload(line);
    } else if (scan.holds(PassText::kNewUser)) {
      builder_.newUser();
      builder_.addCounter(nameOf(&ActivityCounters::newUsers), 1);
    }
  }
  void finish() { builder_.finish(); }

 private:
  // Every line is scanned for its download and its counters, the lines
  // that a caller record or an upload takes by position included.
  LogLineScan classify(std::string_view line) {
    const LogLineScan scan = scanLogLine(line);
    if (scan.isDownloadLine()) {
      if (const auto name = downloadedFileName(line))
        builder_.download(std::string(*name),
                          line.find(kMarkedDownloadText) != std::string_view::npos);
    }
    // Fresh for each line, so it holds this line's changes alone and no earlier line is added
    // twice.
    ActivityCounters changes;
    raiseCounters(changes, scan);
    for (const NamedCounter& named : namedCounters())
      builder_.addCounter(named.name, changes.*named.counter);
    return scan;
  }

  std::string followingLine() {
    std::string_view line;
    if (!reader_.next(line)) return {};
    classify(line);
    return std::string(line);
  }

  void takeCallerRecord(std::string_view line) {
    // line is a view handed out by the reader, so the number is copied from it before
    // followingLine moves the reader on.
    const std::string number = callerNumberText(line);
    const int64_t value = decimalValue(number);
    const std::string second = followingLine();
    builder_.beginCall(number, value, userNameOf(second), dateAfterOn(second), callTimeOf(second));
    builder_.addCounter(nameOf(&ActivityCounters::callers), 1);
    if (!log_.lowestCaller || value < *log_.lowestCaller) log_.lowestCaller = value;
    if (!log_.highestCaller || value > *log_.highestCaller) log_.highestCaller = value;
    // The last caller read, which need not be the highest.
    log_.record.lastCaller = number;
  }

  void takeUpload(std::string_view line) {
    const std::string fileName = uploadedFileName(line);
    builder_.upload(fileName, uploadDescription(followingLine()));
    builder_.addCounter(nameOf(&ActivityCounters::filesUploaded), 1);
  }

  DosLineReader& reader_;
  ImportedLog& log_;
  // Built from log_.record, so it must stay declared after log_.
  RunRecordBuilder builder_{log_.record};
};

// The same bytes give the same key: a log imported again changes nothing.
std::string importKey(const std::string& bytes) {
  return "import-" + std::to_string(bytes.size()) + "-" +
         std::to_string(std::hash<std::string>{}(bytes));
}

}  // namespace

std::optional<ImportedLog> readLogForImport(const std::string& path, std::string* reason) {
  // The log is read once: its key and size are those of the bytes that
  // the lines come from.
  Result<std::string> read = readWholeFile(path);
  if (!read.isOk()) {
    if (reason != nullptr) *reason = read.status().reason();
    return std::nullopt;
  }
  ImportedLog log;
  log.path = path;
  RunRecord& r = log.record;
  // The key and the size must be taken before the bytes are moved into the source below.
  r.runKey = importKey(*read);
  r.programVersion = kVersion;
  r.resumeRule = RecordedResumeRule::kImport;
  r.logTo = r.logSize = read->size();
  StringSource source(std::move(*read));
  DosLineReader reader(source, kCallerLogLineLimit, LongLines::kSplit);
  std::string_view first;
  const bool any = reader.next(first);
  // The lines before the first caller record are of the log's first day.
  r.runDate = isoDateOf(any ? dateAfterOn(first) : "").value_or("");
  r.ranAt = r.runDate;
  LogReading reading(reader, log);
  // This line has already left the reader for its date, so the loop below will not see it; a
  // caller record here has to be passed on by hand.
  if (any && scanLogLine(first).holds(PassText::kCallerRecord)) reading.takeLine(first);
  std::string_view line;
  while (reader.next(line)) reading.takeLine(line);
  reading.finish();
  if (r.runDate.empty() && !r.calls.empty()) r.runDate = r.calls.front().date;
  return log;
}

std::string importOverlap(const std::vector<ImportedLog>& logs,
                          std::optional<int64_t> firstRecorded) {
  const ImportedLog* before = nullptr;
  for (const ImportedLog& log : logs) {
    // A log without callers has no span to compare and does not become the neighbour of the next
    // one.
    if (!log.lowestCaller) continue;
    // With 100 as the first recorded caller, a log of 90 to 100 is refused and one of 90 to 99
    // passes.
    if (firstRecorded && *log.highestCaller >= *firstRecorded)
      return log.path + " holds caller " + std::to_string(*log.highestCaller) +
             ", not below the first caller the history holds (" + std::to_string(*firstRecorded) +
             ")";
    if (before != nullptr && *log.lowestCaller <= *before->highestCaller)
      return log.path + " holds caller " + std::to_string(*log.lowestCaller) + ", not after " +
             before->path + "'s last caller (" + std::to_string(*before->highestCaller) +
             "): give the logs oldest first, each once";
    before = &log;
  }
  return {};
}

}  // namespace kestrel
