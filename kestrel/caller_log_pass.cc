#include "kestrel/caller_log_pass.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "board/caller_log_fields.h"
#include "board/configured_files.h"
#include "board/dos_path.h"
#include "bulletins/uploads_text.h"
#include "kestrel/log_classifier.h"
#include "kestrel/run_history.h"
#include "text/saturating.h"

namespace kestrel {
namespace {

constexpr int kCallerNumberColumn = 23;

// What the pass works with and keeps from line to line.
struct Pass {
  DosLineReader& log;
  BulletinPair& uploads;
  TallyKeeper& tally;
  RunHistory* history;
  Console& console;
  LineTargets targets;
  PassResult result;
  // The latest caller record's second line. Its date and user name are
  // worked out only when needed: the name when an upload follows, the
  // date of the last record at the end.
  std::string recordLine;
  std::optional<std::string> userName;  // of recordLine, once worked out
};

const std::string& userNameOfRecord(Pass& pass) {
  if (!pass.userName) pass.userName = userNameOf(pass.recordLine);
  return *pass.userName;
}

// Reads the next line of the log and tells the tally where it starts and
// whether the host may still be writing it. False at the end of the log.
bool readLine(Pass& pass, std::string_view& line) {
  const uint64_t start = pass.log.offset();
  if (!pass.log.next(line)) return false;
  pass.tally.atLine(start, pass.log.lastLineUnfinished());
  return true;
}

// The line that follows a caller record's first line or an upload line,
// classified like every other; empty when the log ends first.
std::string_view readFollowingLine(Pass& pass) {
  std::string_view line;
  if (!readLine(pass, line)) return {};
  classifyLogLine(pass.targets, line);
  return line;
}

void takeCallerRecord(Pass& pass, std::string_view line) {
  countOne(pass.result.counters.callers);
  const std::string number = callerNumberText(line);
  pass.console.moveTo(kCallerNumberColumn, kStatusRow);
  pass.console.writeProgress("#" + number);
  pass.tally.callerRecord(number);
  const LineShare share = pass.tally.shareOfLine();
  pass.recordLine.assign(readFollowingLine(pass));
  pass.userName.reset();
  if (pass.history != nullptr) pass.history->callerRecord(share, number, pass.recordLine);
}

void takeUpload(Pass& pass, std::string_view line) {
  const std::string fileName = uploadedFileName(line);
  const LineShare share = pass.tally.shareOfLine();
  const std::string description = uploadDescription(readFollowingLine(pass));
  if (pass.history != nullptr) pass.history->upload(share, fileName, description);
  const std::string& userName = userNameOfRecord(pass);
  pass.uploads.writeEach(
      [&](BulletinForm form) { return uploadRow(form, fileName, description, userName); });
  countOne(pass.result.counters.filesUploaded);
}

void takeNewUser(Pass& pass) {
  countOne(pass.result.counters.newUsers);
  if (pass.history != nullptr) pass.history->newUser(pass.tally.shareOfLine());
}

void takeLine(Pass& pass, std::string_view line) {
  const LogLineScan scan = scanLogLine(line);
  classifyLogLine(pass.targets, line, scan);
  if (scan.holds(PassText::kCallerRecord))
    takeCallerRecord(pass, line);
  else if (scan.holds(PassText::kUpload))
    takeUpload(pass, line);
  else if (scan.holds(PassText::kNewUser))
    takeNewUser(pass);
}

void writeUploadsSummary(Pass& pass, const std::string& periodStartDate) {
  const int32_t uploaded = pass.result.counters.filesUploaded;
  pass.uploads.writeEach([&](BulletinForm form) {
    return uploadsSummary(form, periodStartDate, pass.result.periodEndDate, uploaded);
  });
}

}  // namespace

Result<CallerLog> openCallerLog(const RunConfiguration& configuration, bool tallyOn) {
  CallerLog log;
  log.path = configuration.value(ConfigLine::kCallerLog);
  Result<std::unique_ptr<ByteSource>> opened = openConfiguredInput(log.path);
  if (opened.isOk()) {
    log.source = std::move(*opened);
  } else if (tallyOn && TallyKeeper::awaitsRenamedLog(log.path)) {
    log.source = std::make_unique<StringSource>("");
  } else {
    return opened.status().fromLine(ConfigLine::kCallerLog);
  }
  log.reader = std::make_unique<DosLineReader>(*log.source, kCallerLogLineLimit, LongLines::kSplit);
  if (log.reader->next(log.firstLine)) log.periodStartDate = dateAfterOn(log.firstLine);
  if (log.reader->failed())
    return Status::readFailure(log.path, log.source->failureReason())
        .fromLine(ConfigLine::kCallerLog);
  return log;
}

Result<PassResult> runCallerLogPass(CallerLog& log, BulletinPair& uploads, bool countEvents,
                                    TallyKeeper& tally, Console& console, RunHistory* history) {
  if (!tally.isOn()) history = nullptr;
  Pass pass{*log.reader, uploads, tally, history, console, {}, {}, {}, {}};
  pass.targets = {countEvents ? &pass.result.counters : nullptr, tally.isOn() ? &tally : nullptr,
                  history};
  uploads.writeEach(uploadsHeader);
  showStatusRowOnly(console, 5, "Processing Caller ");
  // A log cut or rotated so that it begins with a caller record: that
  // record is the pass's first, its downloads and uploads included.
  if (scanLogLine(log.firstLine).holds(PassText::kCallerRecord)) {
    tally.atLine(0, pass.log.lastLineUnfinished());
    takeLine(pass, log.firstLine);
  } else if (tally.countsFirstLine()) {
    // After a rename, the host's first line of the new log may be the
    // rest of a call: a line of the tally, though not of the bulletins.
    tally.atLine(0, pass.log.lastLineUnfinished());
    classifyLogLine({nullptr, &tally, history}, log.firstLine);
  }
  std::string_view line;
  while (readLine(pass, line)) takeLine(pass, line);
  // A log cut short by a failed read would give partial bulletins and
  // tally the wrong callers: nothing of it is finished.
  if (pass.log.failed())
    return Status::readFailure(log.path, log.source->failureReason())
        .fromLine(ConfigLine::kCallerLog);
  if (Status ended = tally.endPass(*log.source, pass.log.offset(), log.path); !ended.isOk())
    return ended;
  pass.result.periodEndDate = dateAfterOn(pass.recordLine);
  writeUploadsSummary(pass, log.periodStartDate);
  return pass.result;
}

namespace {

// The walk over a renamed log: its lines reach the tally and the history
// as the pass hands them over, and nothing else.
struct TallyWalk {
  DosLineReader& log;
  TallyKeeper& tally;
  RunHistory* history;
  LineTargets targets;
};

bool readWalkLine(TallyWalk& walk, std::string_view& line) {
  const uint64_t start = walk.log.offset();
  if (!walk.log.next(line)) return false;
  walk.tally.atLine(start, walk.log.lastLineUnfinished());
  return true;
}

// A record's second line or an upload's description: classified, never
// looked at for the pass's own texts.
std::string readWalkFollowingLine(TallyWalk& walk) {
  std::string_view line;
  if (!readWalkLine(walk, line)) return {};
  classifyLogLine(walk.targets, line);
  return std::string(line);
}

void walkLine(TallyWalk& walk, std::string_view line, const LogLineScan& scan) {
  classifyLogLine(walk.targets, line, scan);
  if (scan.holds(PassText::kCallerRecord)) {
    const std::string number = callerNumberText(line);
    walk.tally.callerRecord(number);
    const LineShare share = walk.tally.shareOfLine();
    const std::string recordLine = readWalkFollowingLine(walk);
    if (walk.history != nullptr) walk.history->callerRecord(share, number, recordLine);
  } else if (scan.holds(PassText::kUpload)) {
    const std::string fileName = uploadedFileName(line);
    const LineShare share = walk.tally.shareOfLine();
    const std::string description = uploadDescription(readWalkFollowingLine(walk));
    if (walk.history != nullptr) walk.history->upload(share, fileName, description);
  } else if (scan.holds(PassText::kNewUser) && walk.history != nullptr) {
    walk.history->newUser(walk.tally.shareOfLine());
  }
}

}  // namespace

Status finishRenamedLog(TallyKeeper& tally, RunHistory* history) {
  ByteSource* renamed = tally.renamedLog();
  if (renamed == nullptr) return Status::ok();
  DosLineReader reader(*renamed, kCallerLogLineLimit, LongLines::kSplit);
  TallyWalk walk{reader, tally, history, {nullptr, &tally, history}};
  std::string_view line;
  // The first line is the period start line, unless it is a record.
  if (readWalkLine(walk, line)) {
    const LogLineScan scan = scanLogLine(line);
    if (scan.holds(PassText::kCallerRecord)) walkLine(walk, line, scan);
  }
  while (readWalkLine(walk, line)) walkLine(walk, line, scanLogLine(line));
  if (reader.failed()) return Status::readFailure(tally.renamedLogPath(), renamed->failureReason());
  return tally.endRenamedLog(reader.offset());
}

}  // namespace kestrel
