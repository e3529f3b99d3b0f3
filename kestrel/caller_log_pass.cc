#include "kestrel/caller_log_pass.h"

#include <string>
#include <string_view>

#include "board/dos_path.h"
#include "bulletins/uploads_text.h"
#include "kestrel/caller_log_fields.h"
#include "kestrel/downloads_bulletin.h"
#include "kestrel/log_classifier.h"
#include "kestrel/run_state.h"
#include "kestrel/statistics_bulletin.h"
#include "text/saturating.h"

namespace kestrel {
namespace {

constexpr int kCallerNumberColumn = 23;

// What the pass keeps from line to line besides the run state.
struct PassValues {
  std::string periodEndDate;
  std::string userName;
};

Status openUploadsFile(RunState& state, ConfigLine line, BulletinForm form,
                       std::unique_ptr<OutputFile>& file) {
  if (Status opened = openBulletinFile(state, line, file); !opened.isOk() || file == nullptr)
    return opened;
  file->write(uploadsHeader(form));
  return Status::ok();
}

void writeToUploads(RunState& state, const std::string& ansi, const std::string& plain) {
  if (state.ansiUploads) state.ansiUploads->write(ansi);
  if (state.plainUploads) state.plainUploads->write(plain);
}

// Reads the next line of the log and tells the tally where it starts and
// whether the host may still be writing it. False at the end of the log.
bool readLine(RunState& state, DosLineReader& log, std::string_view& line) {
  const uint64_t start = log.offset();
  if (!log.next(line)) return false;
  state.tally.atLine(start, log.lastLineUnfinished());
  return true;
}

// The line that follows a caller record's first line or an upload line,
// classified like every other; empty when the log ends first.
std::string_view readFollowingLine(RunState& state, DosLineReader& log) {
  std::string_view line;
  if (!readLine(state, log, line)) return {};
  classifyLogLine(state, line);
  return line;
}

void takeCallerRecord(RunState& state, DosLineReader& log, std::string_view line,
                      PassValues& values) {
  countOne(state.counters.callers);
  const std::string number = callerNumberText(line);
  state.console.moveTo(kCallerNumberColumn, kStatusRow);
  state.console.writeProgress("#" + number);
  state.tally.callerRecord(number);
  const std::string_view second = readFollowingLine(state, log);
  values.periodEndDate = dateAfterOn(second);
  values.userName = userNameOf(second);
}

void takeUpload(RunState& state, DosLineReader& log, std::string_view line,
                const PassValues& values) {
  const std::string fileName = uploadedFileName(line);
  const std::string description = uploadDescription(readFollowingLine(state, log));
  writeToUploads(state, uploadRow(BulletinForm::kAnsi, fileName, description, values.userName),
                 uploadRow(BulletinForm::kPlain, fileName, description, values.userName));
  countOne(state.counters.filesUploaded);
}

void takeLine(RunState& state, DosLineReader& log, std::string_view line, PassValues& values) {
  const LogLineScan scan = scanLogLine(line);
  classifyLogLine(state, line, scan);
  if (scan.holds(PassText::kCallerRecord))
    takeCallerRecord(state, log, line, values);
  else if (scan.holds(PassText::kUpload))
    takeUpload(state, log, line, values);
  else if (scan.holds(PassText::kNewUser))
    countOne(state.counters.newUsers);
}

Status startPass(RunState& state) {
  Status status =
      openUploadsFile(state, ConfigLine::kUploadsAnsi, BulletinForm::kAnsi, state.ansiUploads);
  if (!status.isOk()) return status;
  status =
      openUploadsFile(state, ConfigLine::kUploadsPlain, BulletinForm::kPlain, state.plainUploads);
  if (!status.isOk()) return status;
  state.plainDownloadsOn = !isNone(state.config.value(ConfigLine::kDownloadsPlain));
  state.ansiDownloadsOn = !isNone(state.config.value(ConfigLine::kDownloadsAnsi));
  showStatusRowOnly(state.console, 5, "Processing Caller ");
  return Status::ok();
}

Status endPass(RunState& state, const PassValues& values) {
  const int32_t uploaded = state.counters.filesUploaded;
  writeToUploads(
      state,
      uploadsSummary(BulletinForm::kAnsi, state.periodStartDate, values.periodEndDate, uploaded),
      uploadsSummary(BulletinForm::kPlain, state.periodStartDate, values.periodEndDate, uploaded));
  writeStatisticsBulletin(state, values.periodEndDate);
  if (state.ansiDownloadsOn || state.plainDownloadsOn)
    return writeDownloadsBulletin(state, values.periodEndDate);
  return Status::ok();
}

}  // namespace

Status runCallerLogPass(RunState& state, DosLineReader& log, std::string_view firstLine) {
  Status status = startPass(state);
  if (!status.isOk()) return status;
  PassValues values;
  // A log cut or rotated so that it begins with a caller record: that
  // record is the pass's first, its downloads and uploads included.
  if (scanLogLine(firstLine).holds(PassText::kCallerRecord)) {
    state.tally.atLine(0, log.lastLineUnfinished());
    takeLine(state, log, firstLine, values);
  }
  std::string_view line;
  while (readLine(state, log, line)) takeLine(state, log, line, values);
  const std::string& logPath = state.config.value(ConfigLine::kCallerLog);
  // A log cut short by a failed read would give partial bulletins and
  // tally the wrong callers: nothing of it is finished.
  if (log.failed() || !state.tally.endPass(log.source(), log.offset()))
    return Status::readFailure(logPath, log.source().failureReason());
  return endPass(state, values);
}

}  // namespace kestrel
