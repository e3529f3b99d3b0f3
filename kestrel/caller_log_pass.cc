#include "kestrel/caller_log_pass.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "board/caller_log_fields.h"
#include "board/configured_files.h"
#include "board/dos_path.h"
#include "board/state_files.h"
#include "bulletins/uploads_text.h"
#include "kestrel/caller_figure.h"
#include "kestrel/log_classifier.h"
#include "kestrel/pass_state.h"
#include "kestrel/resumed_source.h"
#include "kestrel/run_history.h"
#include "kestrel/uploads_rows.h"
#include "text/saturating.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

constexpr int kCallerNumberColumn = 23;
constexpr char kCtrlZ = 0x1A;

// What the pass works with and keeps from line to line.
struct Pass {
  DosLineReader* log;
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
  uint64_t lineStart = 0;               // of the line last read
  bool lineUnfinished = false;          // the line last read (DosLineReader::lastLineUnfinished)
  // The uploads rows files being written: each form's rows go into its
  // file as they are written, until the state to store is taken at the
  // last complete line (keepState). Only while the state can be kept at
  // all.
  bool keepsState = false;
  std::array<std::unique_ptr<RowsWriter>, 2> rowsFiles;
  std::optional<PassState> kept;
  // The log read on from the stored position.
  std::unique_ptr<ResumedSource> resumedSource;
  std::unique_ptr<DosLineReader> resumedReader;
  CallerFigure figure;                // the caller number on the status row
  std::array<std::string, 2> rows{};  // the last upload's row in each form
};

// The counters with every line's rules raised so far.
const ActivityCounters& settledCounters(Pass& pass) {
  if (pass.targets.counters != nullptr) pass.targets.counters->settled();
  return pass.result.counters;
}

const std::string& userNameOfRecord(Pass& pass) {
  if (!pass.userName) pass.userName = userNameOf(pass.recordLine);
  return *pass.userName;
}

// Takes the state as it stands now as the state to store, at offset;
// the first that is taken holds. waiting is a line read before offset
// whose second line has not come, at waitingOffset.
void keepState(Pass& pass, uint64_t offset, PendingLine waiting = PendingLine::kNone,
               uint64_t waitingOffset = 0, std::string_view fileName = {}) {
  if (pass.kept || !pass.keepsState) return;
  PassState& state = pass.kept.emplace();
  state.offset = offset;
  state.counters = settledCounters(pass);
  state.callers = pass.tally.callerState();
  state.recordLine = pass.recordLine;
  state.pending = waiting;
  state.pendingOffset = waitingOffset;
  state.pendingFileName = fileName;
  state.endedByCtrlZ = pass.log->endedByCtrlZ();
  for (size_t i = 0; i < pass.rowsFiles.size(); ++i) {
    if (pass.rowsFiles[i]) state.rows[i] = pass.rowsFiles[i]->mark();
  }
}

// The rows files of the forms that are on: those of stored written on
// after their valid part when the pass takes up a state, else new ones.
// A file that cannot be made only costs the next run its shortcut (the
// commit then stages a file of no state).
void openRowsFiles(Pass& pass, std::array<std::optional<StoredRows>, 2>* stored) {
  for (const BulletinForm form : kBulletinForms) {
    if (!pass.uploads.isOn(form)) continue;
    const size_t i = rowsIndex(form);
    Result<std::unique_ptr<RowsWriter>> opened =
        stored != nullptr ? RowsWriter::extend(form, *(*stored)[i]) : RowsWriter::fresh(form);
    if (!opened.isOk()) {
      pass.rowsFiles = {};
      return;
    }
    pass.rowsFiles[i] = std::move(*opened);
  }
  pass.keepsState = true;
}

// Adds an upload's rows to the rows files while the state is not taken.
void keepRows(Pass& pass, const std::array<std::string, 2>& rows) {
  if (!pass.keepsState || pass.kept) return;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (pass.rowsFiles[i]) pass.rowsFiles[i]->add(rows[i]);
  }
}

// Reads the next line of the log and tells the tally where it starts and
// whether the host may still be writing it. False at the end of the log.
template <typename Stops = NarrowStops>
[[gnu::always_inline]] inline bool readLine(Pass& pass, std::string_view& line) {
  const uint64_t start = pass.log->offset();
  if (!pass.log->next<Stops>(line)) return false;
  pass.lineStart = start;
  pass.lineUnfinished = pass.log->lastLineUnfinished();
  pass.tally.atLine(start, pass.lineUnfinished);
  return true;
}

// The line that follows a caller record's first line or an upload line,
// classified like every other; empty when the log ends first. Until it
// is there whole, the line before it waits (waiting, fileName).
std::string_view readFollowingLine(Pass& pass, PendingLine waiting,
                                   std::string_view fileName = {}) {
  const uint64_t firstStart = pass.lineStart;
  const uint64_t end = pass.log->offset();
  std::string_view line;
  if (!readLine(pass, line)) {
    keepState(pass, end, waiting, firstStart, fileName);
    return {};
  }
  if (pass.lineUnfinished) keepState(pass, pass.lineStart, waiting, firstStart, fileName);
  classifyLogLine(pass.targets, line, scanLogLine(line));
  return line;
}

void finishCallerRecord(Pass& pass, std::string_view number) {
  const LineShare share = pass.tally.shareOfLine();
  pass.recordLine.assign(readFollowingLine(pass, PendingLine::kCallerRecord));
  pass.userName.reset();
  if (pass.history != nullptr) pass.history->callerRecord(share, number, pass.recordLine);
}

// The lines of callers and uploads are worked out away from the loop
// over every line (not inline), so that the common line costs none of
// their frame.
[[gnu::noinline]] void takeCallerRecord(Pass& pass, std::string_view line) {
  countOne(pass.result.counters.callers);
  const std::string number = callerNumberText(line);
  pass.figure.show(number);
  pass.tally.callerRecord(number);
  finishCallerRecord(pass, number);
}

void writeUploadRows(Pass& pass, std::string_view fileName, std::string_view description) {
  const std::string& userName = userNameOfRecord(pass);
  // Each form's row is made in the same buffer every time.
  std::array<std::string, 2>& rows = pass.rows;
  pass.uploads.writeEach([&](BulletinForm form) {
    std::string& row = rows[rowsIndex(form)];
    row.clear();
    appendUploadRow(row, form, fileName, description, userName);
    return std::string_view(row);
  });
  keepRows(pass, rows);
}

void finishUpload(Pass& pass, const std::string& fileName) {
  const LineShare share = pass.tally.shareOfLine();
  const std::string description =
      uploadDescription(readFollowingLine(pass, PendingLine::kUpload, fileName));
  if (pass.history != nullptr) pass.history->upload(share, fileName, description);
  writeUploadRows(pass, fileName, description);
  countOne(pass.result.counters.filesUploaded);
}

[[gnu::noinline]] void takeUpload(Pass& pass, std::string_view line) {
  finishUpload(pass, uploadedFileName(line));
}

void takeNewUser(Pass& pass) {
  countOne(pass.result.counters.newUsers);
  if (pass.history != nullptr) pass.history->newUser(pass.tally.shareOfLine());
}

// Inline in the loop over the log's lines.
[[gnu::always_inline]] inline void takeLine(Pass& pass, std::string_view line) {
  const LogLineScan scan = scanLogLine(line);
  classifyLogLine(pass.targets, line, scan);
  if (scan.holds(PassText::kCallerRecord))
    takeCallerRecord(pass, line);
  else if (scan.holds(PassText::kUpload))
    takeUpload(pass, line);
  else if (scan.holds(PassText::kNewUser))
    takeNewUser(pass);
}

// Every line after the first (or after the stored state), each as
// takeLine works it out.
template <typename Stops>
[[gnu::always_inline]] inline void takeLines(Pass& pass) {
  std::string_view line;
  while (readLine<Stops>(pass, line)) {
    if (pass.lineUnfinished) keepState(pass, pass.lineStart);
    takeLine(pass, line);
  }
}

// The loop built twice: for any x86-64, and for a processor with the
// wider line-end search (the instructions its steps are built with are
// chosen where it runs).
void takeLinesNarrow(Pass& pass) { takeLines<NarrowStops>(pass); }
[[gnu::target("avx2"), gnu::flatten]] void takeLinesWide(Pass& pass) { takeLines<WideStops>(pass); }

void writeUploadsSummary(Pass& pass, const std::string& periodStartDate) {
  const int32_t uploaded = pass.result.counters.filesUploaded;
  pass.uploads.writeEach([&](BulletinForm form) {
    return uploadsSummary(form, periodStartDate, pass.result.periodEndDate, uploaded);
  });
}

std::string settingsOf(const Pass& pass) {
  return passSettings(pass.targets.counters != nullptr, pass.uploads.isOn(BulletinForm::kAnsi),
                      pass.uploads.isOn(BulletinForm::kPlain));
}

bool ctrlZAt(ByteSource& log, uint64_t offset) {
  char byte = 0;
  return log.readAt(offset, &byte, 1) == 1 && byte == kCtrlZ;
}

// The stored state, when this pass may start from it: taken under the
// same settings, with the same first line, a Ctrl-Z that ended the text
// still there, and the rows files of the forms that are on whole as far
// as it names them (left open in stored).
const PassState* usableState(const Pass& pass, const CallerLog& log,
                             std::array<std::optional<StoredRows>, 2>& stored) {
  const std::optional<PassState>& state = pass.tally.storedPassState();
  if (!state || state->offset == 0 || state->settings != settingsOf(pass) ||
      state->periodStartDate != log.periodStartDate)
    return nullptr;
  if (state->endedByCtrlZ && !ctrlZAt(*log.source, state->offset)) return nullptr;
  for (const BulletinForm form : kBulletinForms) {
    if (!pass.uploads.isOn(form)) continue;
    const size_t i = rowsIndex(form);
    stored[i] = openStoredRows(form, state->rows[i]);
    if (!stored[i]) return nullptr;
  }
  return &*state;
}

// Copies the stored rows into the bulletin's forms; the form whose rows
// file failed to read, or none.
std::optional<BulletinForm> takeStoredRows(Pass& pass,
                                           std::array<std::optional<StoredRows>, 2>& stored) {
  for (const BulletinForm form : kBulletinForms) {
    std::optional<StoredRows>& rows = stored[rowsIndex(form)];
    if (rows && !pass.uploads.copyInto(form, *rows->file, rows->length)) return form;
  }
  return std::nullopt;
}

// Takes up the stored state and reads on from its offset; a line that
// was waiting for its second line gets it first. The stored rows were
// copied into the bulletin before.
void resumeFrom(Pass& pass, CallerLog& log, const PassState& state) {
  pass.result.counters = state.counters;
  pass.tally.resumeCallers(state.callers);
  pass.recordLine = state.recordLine;
  // The history's lines after a call that it does not take carry that
  // call's day.
  if (pass.history != nullptr && state.callers.seenCaller)
    pass.history->callerRecord(LineShare::kNotTaken, state.callers.lastCallerText,
                               state.recordLine);
  pass.resumedSource = std::make_unique<ResumedSource>(*log.source, state.offset);
  pass.resumedReader = std::make_unique<DosLineReader>(*pass.resumedSource, kCallerLogLineLimit,
                                                       LongLines::kSplit, state.offset);
  if (!log.reader->usesWideStops()) pass.resumedReader->useNarrowStops();
  pass.log = pass.resumedReader.get();
  pass.result.readFrom = state.offset;
  if (state.pending == PendingLine::kNone) return;
  pass.lineStart = state.pendingOffset;
  pass.tally.atLine(state.pendingOffset, false);
  if (state.pending == PendingLine::kCallerRecord)
    finishCallerRecord(pass, state.callers.lastCallerText);
  else
    finishUpload(pass, state.pendingFileName);
}

// The first line is a line of the pass only when it is a caller record:
// a log cut or rotated so that it begins with one.
void takeFirstLine(Pass& pass, const CallerLog& log) {
  if (scanLogLine(log.firstLine).holds(PassText::kCallerRecord)) {
    pass.tally.atLine(0, log.firstLineUnfinished);
    takeLine(pass, log.firstLine);
  } else if (pass.tally.countsFirstLine()) {
    // After a rename, the host's first line of the new log may be the
    // rest of a call: a line of the tally, though not of the bulletins.
    pass.tally.atLine(0, log.firstLineUnfinished);
    classifyLogLine({nullptr, &pass.tally, pass.history}, log.firstLine);
  }
}

// The position that the tally stores is one in this log, at offset (not
// one held in a log renamed at a rotation).
bool isPositionIn(CallerLog& log, const ResumePosition& position, uint64_t offset) {
  if (position.offset != offset || offset == 0) return false;
  const std::optional<ResumePosition> here = positionAt(*log.source, offset);
  return here && here->headChecksum == position.headChecksum &&
         here->tailChecksum == position.tailChecksum;
}

// Hands the kept state to the tally when it was taken where the position
// that the tally stores is.
void handOverState(Pass& pass, CallerLog& log) {
  const std::optional<ResumePosition>& position = pass.tally.newPosition();
  if (!pass.kept || !position || !isPositionIn(log, *position, pass.kept->offset)) {
    pass.tally.keepPassState(nullptr);
    return;
  }
  PassState& state = *pass.kept;
  state.headChecksum = position->headChecksum;
  state.tailChecksum = position->tailChecksum;
  state.settings = settingsOf(pass);
  state.periodStartDate = log.periodStartDate;
  pass.tally.keepPassState(
      std::make_unique<KeptPassState>(KeptPassState{state, std::move(pass.rowsFiles)}));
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
  if (log.reader->next(log.firstLine)) {
    log.periodStartDate = dateAfterOn(log.firstLine);
    log.firstLineUnfinished = log.reader->lastLineUnfinished();
  }
  if (log.reader->failed())
    return Status::readFailure(log.path, log.source->failureReason())
        .fromLine(ConfigLine::kCallerLog);
  return log;
}

Result<PassResult> runCallerLogPass(CallerLog& log, BulletinPair& uploads, bool countEvents,
                                    TallyKeeper& tally, Console& console, RunHistory* history) {
  if (!tally.isOn()) history = nullptr;
  Pass pass{log.reader.get(),
            uploads,
            tally,
            history,
            console,
            {},
            {},
            {},
            {},
            0,
            false,
            false,
            {},
            {},
            {},
            {},
            CallerFigure(console, kCallerNumberColumn, kStatusRow)};
  RuleCounts ruleCounts(pass.result.counters);
  pass.targets = {countEvents ? &ruleCounts : nullptr, tally.isOn() ? &tally : nullptr, history};
  // A state is kept only where the tally stores a position, and only
  // past a first line read whole: its date is the period's start.
  const bool mayKeepState = tally.isOn() && !log.firstLine.empty() && !log.firstLineUnfinished;
  std::array<std::optional<StoredRows>, 2> stored;
  const PassState* state = mayKeepState ? usableState(pass, log, stored) : nullptr;
  if (mayKeepState) openRowsFiles(pass, state != nullptr ? &stored : nullptr);
  uploads.writeEach(uploadsHeader);
  showStatusRowOnly(console, 5, "Processing Caller ");
  if (state == nullptr) {
    takeFirstLine(pass, log);
  } else if (const std::optional<BulletinForm> failed = takeStoredRows(pass, stored)) {
    ByteSource& rows = *stored[rowsIndex(*failed)]->file;
    return Status::readFailure(rowsFileOf(*failed), rows.failureReason());
  } else {
    resumeFrom(pass, log, *state);
  }
  if (pass.log->usesWideStops())
    takeLinesWide(pass);
  else
    takeLinesNarrow(pass);
  pass.figure.finish();
  settledCounters(pass);
  // A log cut short by a failed read would give partial bulletins and
  // tally the wrong callers: nothing of it is finished.
  if (pass.log->failed())
    return Status::readFailure(log.path, log.source->failureReason())
        .fromLine(ConfigLine::kCallerLog);
  keepState(pass, pass.log->offset());
  if (Status ended = tally.endPass(*log.source, pass.log->offset(), log.path); !ended.isOk())
    return ended;
  handOverState(pass, log);
  pass.result.cutShort = ctrlZFault(*pass.log, *log.source, log.path);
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

Status ctrlZFault(const DosLineReader& reader, ByteSource& source, const std::string& shownPath) {
  if (!reader.endedByCtrlZ()) return Status::ok();
  const uint64_t at = reader.offset();
  const uint64_t size = source.size();
  if (size <= at + 1) return Status::ok();
  return Status::boardFault(
      shownPath, formatText("%s: a Ctrl-Z at byte %llu ends its text; %llu bytes after it are not "
                            "read",
                            shownPath.c_str(), static_cast<unsigned long long>(at),
                            static_cast<unsigned long long>(size - at - 1)));
}

Status ctrlZFaultOfLog(const std::string& path, const std::string& shownPath) {
  Result<std::unique_ptr<ByteSource>> opened = openInputFile(path);
  if (!opened.isOk()) return Status::ok();
  DosLineReader reader(**opened, kCallerLogLineLimit, LongLines::kSplit);
  std::string_view line;
  while (reader.next(line)) {
  }
  return ctrlZFault(reader, **opened, shownPath);
}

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
  // Text after a Ctrl-Z in the renamed log waits until the log is mended,
  // and the new log with it.
  return tally.endRenamedLog(reader.offset(), ctrlZFault(reader, *renamed, tally.renamedLogPath()));
}

}  // namespace kestrel
