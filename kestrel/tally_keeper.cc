#include "kestrel/tally_keeper.h"

#include <algorithm>

#include "board/configured_files.h"
#include "board/dos_path.h"
#include "board/state_files.h"
#include "kestrel/checksum.h"
#include "kestrel/resume_marker.h"
#include "kestrel/tally_commit.h"
#include "platform/directories.h"
#include "platform/fatal_signal.h"
#include "platform/file_kind.h"
#include "platform/file_probe.h"
#include "platform/files.h"
#include "platform/process.h"
#include "text/decimal.h"
#include "text/path_parts.h"
#include "text/saturating.h"

namespace kestrel {

std::string sortWithKesorder(const std::string& path) {
  return companionFailureLine("kesorder", runCompanion("kesorder", path));
}

Status TallyKeeper::settleEarlierCommit(std::string* setAside) { return recoverCommit(setAside); }

std::string boardLogPath(const std::string& logPath) {
  const std::string path = resolveConfiguredPath(logPath);
  std::string directory = canonicalDirectory(directoryOf(path));
  if (directory.empty()) directory = directoryOf(absolutePath(path));
  const std::string board = canonicalDirectory(".");
  if (directory == board) return baseNameOf(path);
  if (directory.starts_with(board + "/"))
    return directory.substr(board.size() + 1) + "/" + baseNameOf(path);
  return (directory == "/" ? "" : directory) + "/" + baseNameOf(path);
}

Status otherBoardsLog(const ResumePosition& position, const std::string& logPath) {
  const std::string here = boardLogPath(logPath);
  if (position.resolvedLog.empty() || position.resolvedLog == here) return Status::ok();
  const auto named = [](const std::string& configured, const std::string& resolved) {
    return configured == resolved ? configured : configured + " (" + resolved + ")";
  };
  return Status::boardFault(
      kPositionFile, "The kept files here belong to the caller log " +
                         named(position.configuredLog, position.resolvedLog) + ", not to " +
                         named(logPath, here) +
                         ": give each board a directory of its own, or delete kestrel.pos to "
                         "move this one to that log on purpose");
}

namespace {

// The file in the caller log's directory that is the file the position
// was taken in, under whatever name; empty when there is none.
std::string fileOfPosition(const std::string& logPath, const ResumePosition& position) {
  if (!position.logFile) return {};
  return regularFileNumbered(directoryOf(resolveConfiguredPath(logPath)), *position.logFile);
}

}  // namespace

bool TallyKeeper::awaitsRenamedLog(const std::string& logPath) {
  if (fileKindAt(resolveConfiguredPath(logPath)).kind != FileKind::Kind::kMissing) return false;
  if (!settleEarlierCommit().isOk()) return false;
  const Result<std::optional<ResumePosition>> position = readResumePosition();
  return position.isOk() && *position && !fileOfPosition(logPath, **position).empty();
}

Status TallyKeeper::prepare(bool tallyOn, ByteSource& log, const std::string& logPath,
                            const RecordedResumeSource& recorded) {
  if (tallyOn) {
    if (Status links = checkKeptLinks(); !links.isOk()) return links;
  }
  if (Status settled = settleEarlierCommit(&setAside_); !settled.isOk()) return settled;
  logPath_ = logPath;
  resolvedLogPath_ = boardLogPath(logPath);
  // Both files lost while the tally stays: this run could not tell what
  // was counted, but the history can.
  if (tallyOn && recorded && fileExists(kTallyFile) && !fileExists(kMarkerFile) &&
      !fileExists(kPositionFile))
    fromHistory_ = recorded();
  const Result<std::string> marker = readMarkerText();
  if (!marker.isOk()) return marker.status();
  markerText_ = fromHistory_ ? fromHistory_->markerText : *marker;
  markerNumber_ = decimalValue(markerText_);
  on_ = tallyOn;
  return on_ ? prepareTally(log, logPath) : Status::ok();
}

Status TallyKeeper::prepareTally(ByteSource& log, const std::string& logPath) {
  const Result<std::string> read = readWholeFile(kTallyFile);
  // An existing tally that cannot be read stops the run: taking it for a
  // first run would empty it. One that cannot be opened is shown without
  // a reason, as it always was.
  if (read.status().is(Status::Kind::kReadFailure)) return read.status();
  if (!read.isOk() && fileExists(kTallyFile))
    return Status::openFailure(kTallyFile, Direction::kInput);
  firstRun_ = !read.isOk();
  // The working copy is written only at the end; whether the directory
  // takes it is known now. A first run names the tally it would make.
  if (Status saved = saveWorkingCopyWithCleanup(); !saved.isOk()) {
    return Status::openFailure(firstRun_ ? kTallyFile : kWorkingTallyFile, Direction::kOutput,
                               saved.reason());
  }
  if (read.isOk()) {
    main_.table.load(*read);
    readBytes_ = *read;
  }
  writtenBulletins_ = readBulletinRecord();
  if (firstRun_) {
    active_ = true;
    return Status::ok();
  }
  const Result<std::optional<ResumePosition>> position = resumePosition();
  if (!position.isOk()) return position.status();
  if (!*position) {
    resumeUnknown_ = markerNumber_ == 0;
    return Status::ok();
  }
  if (Status other = otherBoardsLog(**position, logPath_); !other.isOk()) return other;
  if (Status renamed = findRenamedLog(log, **position); !renamed.isOk() || renamedLog_)
    return renamed;
  const bool same = isSameLog(log, **position);
  if (log.failed()) return Status::readFailure(logPath, log.failureReason());
  rule_ = same ? ResumeRule::kFromPosition : ResumeRule::kMarkerOrRotation;
  resumeOffset_ = (*position)->offset;
  if (!same && resumeOffset_ >= kPositionWindow) {
    otherLog_ = &log;
    oldTailChecksum_ = (*position)->tailChecksum;
  }
  if (same) readPassState(**position);
  return Status::ok();
}

void TallyKeeper::readPassState(const ResumePosition& position) {
  // A state that cannot be read, or is not whole, only costs the run its
  // shortcut: the pass reads the log from its first line.
  std::optional<PassState> state = readStoredPassState(kPassStateFile);
  if (state && state->offset == position.offset && state->headChecksum == position.headChecksum &&
      state->tailChecksum == position.tailChecksum)
    storedState_ = std::move(state);
}

CallerState TallyKeeper::callerState() const {
  // Before the log's first caller record a pass over it from its start
  // knows no caller, whatever marker a run after a rename carried over.
  return {seenCaller_, firstCaller_, currentCaller_, seenCaller_ ? lastCallerText_ : std::string()};
}

void TallyKeeper::resumeCallers(const CallerState& callers) {
  seenCaller_ = callers.seenCaller;
  firstCaller_ = callers.firstCaller;
  currentCaller_ = callers.currentCaller;
  lastCallerText_ = callers.lastCallerText;
}

Result<std::optional<ResumePosition>> TallyKeeper::resumePosition() const {
  if (!fromHistory_) return readResumePosition();
  return parsePosition(fromHistory_->positionText);
}

Status TallyKeeper::saveWorkingCopyWithCleanup() {
  // The working copy goes with the run's temporary files when a signal
  // ends the run (a SIGKILL's is replaced by the next run): held back
  // until it is on the list.
  const FatalSignalsHeld held;
  Status saved = saveWorkingTally("");
  if (saved.isOk()) workingCopyCleanup_ = addCleanupPath(kWorkingTallyFile);
  return saved;
}

void TallyKeeper::forgetWorkingCopy() {
  removeCleanup(workingCopyCleanup_);
  workingCopyCleanup_ = kNoCleanup;
}

// A rotation by rename: the configured log is another file than the one
// the position was taken in (a copy of that log under the name is the
// same log, as its bytes tell), and that file is still there under
// another name, with the same bytes at the checked places (not a file
// that merely got its inode number again).
Status TallyKeeper::findRenamedLog(ByteSource& log, const ResumePosition& position) {
  const std::optional<FileNumbers> now = log.fileNumbers();
  if (!position.logFile || now == position.logFile) return Status::ok();
  // Data that is no file stands for a log that does not exist yet.
  const bool missing = !now;
  if (missing && fileKindAt(resolveConfiguredPath(logPath_)).kind != FileKind::Kind::kMissing)
    return Status::ok();
  if (!missing && position.offset > 0 && isSameLog(log, position)) return Status::ok();
  if (log.failed()) return Status::readFailure(logPath_, log.failureReason());
  const std::string path = fileOfPosition(logPath_, position);
  if (path.empty()) return Status::ok();
  Result<std::unique_ptr<ByteSource>> opened = openInputFile(path);
  if (!opened.isOk()) return Status::ok();
  std::unique_ptr<ByteSource> renamed = std::move(*opened);
  const bool same = isSameLog(*renamed, position);
  if (renamed->failed()) return Status::readFailure(path, renamed->failureReason());
  if (!same) return Status::ok();
  renamedLog_ = std::move(renamed);
  renamedLogPath_ = path;
  newLogMissing_ = missing;
  rule_ = ResumeRule::kFromPosition;
  resumeOffset_ = position.offset;
  // A new log without caller records keeps the marker it had.
  lastCallerText_ = markerText_;
  return Status::ok();
}

Status TallyKeeper::endRenamedLog(uint64_t endOffset, Status cutShort) {
  renamedLogEnd_ = positionIn(*renamedLog_, lineUnfinished_ ? lineOffset_ : endOffset);
  if (!renamedLogEnd_) return Status::readFailure(renamedLogPath_, renamedLog_->failureReason());
  // The host may still be writing the renamed log's last line: the tally
  // stays in that log until the line is whole, and the new log waits; so
  // it does until text after a Ctrl-Z is mended.
  heldInRenamed_ = lineUnfinished_ || !cutShort.isOk();
  renamedFault_ = std::move(cutShort);
  rule_ = ResumeRule::kAfterRename;
  lineUnfinished_ = false;
  return Status::ok();
}

std::optional<ResumePosition> TallyKeeper::positionIn(ByteSource& log, uint64_t offset) const {
  std::optional<ResumePosition> position = positionAt(log, offset);
  if (position) {
    position->configuredLog = logPath_;
    position->resolvedLog = resolvedLogPath_;
  }
  return position;
}

void TallyKeeper::callerRecord(std::string_view numberText) {
  lastCallerText_.assign(numberText);
  currentCaller_ = decimalValue(numberText);
  if (!seenCaller_) firstCaller_ = currentCaller_;
  seenCaller_ = true;
  // A record after the marker caller's ends the look for the old end.
  seekingOldEnd_ = false;
  if (!active_ && currentCaller_ == markerNumber_) {
    active_ = true;
    seekingOldEnd_ = otherLog_ != nullptr && rule_ == ResumeRule::kMarkerOrRotation;
  }
}

void TallyKeeper::seekOldEnd(uint64_t offset) {
  if (offset < kPositionWindow) return;
  std::string window(kPositionWindow, '\0');
  if (otherLog_->readAt(offset - kPositionWindow, window.data(), window.size()) != window.size() ||
      checksum(window) != oldTailChecksum_)
    return;
  // The last run's log, cut from the front: it ended here.
  seekingOldEnd_ = false;
  rule_ = ResumeRule::kFromPosition;
  resumeOffset_ = offset;
}

// Inline in countsForLine, which every download line asks.
inline LineShare TallyKeeper::shareOfThisLine() const {
  if (lineUnfinished_ || resumeUnknown_) return LineShare::kNotTaken;
  // After a rename every line of the new log counts, once the renamed
  // log is finished.
  if (rule_ == ResumeRule::kAfterRename)
    return heldInRenamed_ ? LineShare::kNotTaken : LineShare::kTaken;
  // Before the first caller record no line counts under the caller-number
  // rule (both numbers are still 0 there). In the same log, those after
  // the position are new: a log that had no caller record yet when the
  // last run read it (a new log after a rotation) grows by the rest of the
  // call that went on. In another log they may be that rest too.
  if (!seenCaller_) {
    if (rule_ == ResumeRule::kMarkerOrRotation) return LineShare::kLeadIn;
    if (rule_ == ResumeRule::kFromPosition && lineOffset_ >= resumeOffset_)
      return LineShare::kTaken;
    return LineShare::kNotTaken;
  }
  switch (rule_) {
    case ResumeRule::kFromPosition:
      return lineOffset_ >= resumeOffset_ ? LineShare::kTaken : LineShare::kNotTaken;
    case ResumeRule::kMarkerOrRotation:
      if (!active_)
        return currentCaller_ > markerNumber_ ? LineShare::kHeldApart : LineShare::kNotTaken;
      [[fallthrough]];
    case ResumeRule::kMarkerCaller:
      return active_ && currentCaller_ != markerNumber_ ? LineShare::kTaken : LineShare::kNotTaken;
    case ResumeRule::kAfterRename:
      break;
  }
  return LineShare::kNotTaken;
}

LineShare TallyKeeper::shareOfLine() const { return shareOfThisLine(); }

// Both inline in downloadLine, which every download line reaches.
inline TallyKeeper::Counts* TallyKeeper::countsForLine() {
  switch (shareOfThisLine()) {
    case LineShare::kTaken:
      return &main_;
    case LineShare::kHeldApart:
      return &heldApart_;
    case LineShare::kLeadIn:
      return &leadIn_;
    case LineShare::kNotTaken:
    default:
      return nullptr;
  }
}

inline void TallyKeeper::count(Counts& counts, std::string_view line, bool marked) {
  // A marked line counts for its file but not in the total.
  if (!marked) countOne(counts.total);
  if (const auto field = downloadedNameField(line)) counts.table.countDownload(*field);
}

void TallyKeeper::addCounts(const Counts& counts) {
  for (const TallyRecord& record : counts.table.records())
    main_.table.addDownloads(record.name(), record.count);
  addSaturating(main_.total, counts.total);
}

void TallyKeeper::downloadLine(std::string_view line, bool marked) {
  // The sum is taken at the first download line, tallied or not.
  if (!totalSummed_) sumTotalOnce();
  if (Counts* counts = countsForLine()) count(*counts, line, marked);
}

void TallyKeeper::sumTotalOnce() {
  if (totalSummed_) return;
  totalSummed_ = true;
  main_.total = main_.table.sumOfCounts();
}

Status TallyKeeper::endPass(ByteSource& log, uint64_t endOffset, const std::string& logPath) {
  if (!on_) return Status::ok();
  if (rule_ == ResumeRule::kMarkerOrRotation && !active_) {
    // No marker caller in this log: it was rotated or replaced, and the
    // callers above the marker are the new ones. What comes before the
    // first of them belongs to the marker caller, still on line when the
    // log was rotated; before an older caller, to a log restored from a
    // backup, counted already.
    sumTotalOnce();
    addCounts(heldApart_);
    tookHeldApart_ = true;
    tookLeadIn_ = !seenCaller_ || firstCaller_ > markerNumber_;
    if (tookLeadIn_) addCounts(leadIn_);
  }
  heldApart_.table.clear();
  leadIn_.table.clear();
  // Where the renamed log still leads (the new log waits, or there is no
  // new log yet), the position stays in it.
  if (renamedLog_ && (heldInRenamed_ || newLogMissing_)) {
    newPosition_ = renamedLogEnd_;
    return Status::ok();
  }
  newPosition_ = positionIn(log, lineUnfinished_ ? lineOffset_ : endOffset);
  if (!newPosition_) return Status::readFailure(logPath, log.failureReason());
  return Status::ok();
}

Status TallyKeeper::stageWorkingCopy() {
  sumTotalOnce();
  if (resumeUnknown_) {
    // Nothing is staged: the kept files stay as they are, to be mended.
    removeFile(kWorkingTallyFile);
    forgetWorkingCopy();
    return Status::boardFault(kMarkerFile, kResumeUnknownMessage);
  }
  if (!newPosition_) return Status::writeFailure(kWorkingTallyFile);
  // A later run that counted nothing keeps the bytes it read, when they
  // are whole records (a part of one at the end is dropped, and the tally
  // written again); one that changed no byte of the tally leaves it in
  // place.
  const bool untouched =
      !firstRun_ && !main_.table.changedSinceLoad() && readBytes_.size() % TallyRecord::kSize == 0;
  stagedBytes_ = untouched ? std::move(readBytes_) : main_.table.fileBytes();
  unchanged_ = untouched || (!firstRun_ && stagedBytes_ == readBytes_);
  readBytes_.clear();
  stagedFingerprint_.reset();
  if (unchanged_) {
    saved_ = true;
    return Status::ok();
  }
  const Status saved = saveWorkingTally(stagedBytes_);
  saved_ = saved.isOk();
  return saved;
}

Status TallyKeeper::sortWorkingCopy(const TallySorter& sorter) {
  if (!saved_) return Status::ok();
  // What the sorter makes of a tally already in its order is that tally.
  if (unchanged_ && isInSortedForm(stagedBytes_)) return Status::ok();
  if (unchanged_) {
    unchanged_ = false;
    const Status saved = saveWorkingTally(stagedBytes_);
    saved_ = saved.isOk();
    if (!saved_) return saved;
  }
  const std::string notSorted = sorter(kWorkingTallyFile);
  Result<std::string> sorted = readWholeFile(kWorkingTallyFile);
  saved_ = sorted.isOk();
  if (!saved_) return Status::writeFailure(kWorkingTallyFile);
  // Listed as it stands: nothing is counted after the sort.
  main_.table.load(*sorted);
  stagedBytes_ = std::move(*sorted);
  stagedFingerprint_.reset();
  // The tally is committed in its order all the same; the run says so.
  if (!notSorted.empty())
    return Status::boardFault(kWorkingTallyFile, "The download tally was not sorted: " + notSorted);
  return Status::ok();
}

std::optional<std::string> TallyKeeper::listedTallyFingerprint() const {
  if (!saved_) return std::nullopt;
  if (!stagedFingerprint_) stagedFingerprint_ = tallyFingerprint(stagedBytes_);
  return stagedFingerprint_;
}

Status TallyKeeper::stageMarker() {
  if (!saved_) return Status::ok();
  const Status staged = stageCommit(*listedTallyFingerprint(), lastCallerText_, *newPosition_,
                                    passState_.get(), encodeBulletinRecord(newBulletins_));
  staged_ = staged.isOk();
  return staged;
}

Status TallyKeeper::stageRuns(Result<std::unique_ptr<OutputFile>> runs) {
  if (!staged_) return Status::ok();
  const Status staged = runs.isOk() ? kestrel::stageRuns(**runs) : runs.status();
  if (staged.isOk()) return staged;
  discardStaged();
  staged_ = false;
  return staged;
}

Status TallyKeeper::commit() {
  if (!staged_) return Status::ok();
  staged_ = false;
  // A failed rename of the tally leaves what is staged for the next run to
  // settle by what is on disk: a rename whose directory flush failed may
  // have happened after all.
  if (unchanged_) {
    // The tally in place is the staged one: only the empty working copy
    // made when the run began goes.
    removeFile(kWorkingTallyFile);
  } else if (Status placed = putTallyInPlace(); !placed.isOk()) {
    return placed;
  }
  forgetWorkingCopy();
  return finishCommit(&setAside_);
}

void TallyKeeper::abandon() {
  if (staged_) discardStaged();
  staged_ = false;
  // The working copy made to check the directory, or saved for the commit.
  if (on_) removeFile(kWorkingTallyFile);
  forgetWorkingCopy();
}

}  // namespace kestrel
