// The download tally of one kestrel run, from its preparation to the
// commit of the tally, the resume marker and the resume position. The run
// driver takes it through its life, each step in this order, each
// failure a Status:
//   prepare           settles what an earlier run left half done
//                     (settleEarlierCommit), reads the marker and, when the
//                     tally is on, "kestally.dat" and the resume position;
//                     a failure stops the run;
//   count             the caller-log pass hands over each line's place,
//                     each caller record and each download line (atLine,
//                     callerRecord, downloadLine), then ends (endPass);
//   stage             the working copy "kestally.new" is written
//                     (stageWorkingCopy) and sorted on request
//                     (sortWorkingCopy); the downloads bulletin lists it;
//                     a tally that gained nothing is neither written nor
//                     (when in order) sorted, and stays in place at the
//                     commit;
//                     then the new marker and position are staged beside
//                     it (stageMarker); a failure here is shown and the
//                     run goes on without a commit, ending with exit code 1;
//   commit            after the last input of the run (the net-mail log):
//                     the tally, the marker and the position are put in
//                     place together (commit, see tally_commit.h);
//   abandon           a run that stops before the commit removes what it
//                     made, and the files of the last run stay as they were.
// A file to be kept with the tally (committed with it or not at all) is
// staged in stageMarker and put in place in commit, both through
// tally_commit.h.
//
// Which download lines a run takes:
//   - a first run ("kestally.dat" missing): every caller's, but those of
//     callers numbered as the old marker, if there is one;
//   - a later run over the same log, grown or not (the resume position
//     matches it): exactly the lines from the place where the last pass
//     ended, after the log's first caller record, whatever their callers;
//   - a later run over another log (rotated, replaced, cut): when a caller
//     record with the marker's number occurs and the log is the last
//     one cut from the front (the place where the last pass ended is found
//     by its checksum between that record and the next), every line from
//     that place on, as in the same log; otherwise the lines of the
//     callers after it that are not numbered as the marker; when none occurs, the
//     lines of every caller numbered above the marker (caller numbers go
//     on across a rotation, and an older copy of the log put back from a
//     backup is not counted again), and the lines before the log's first
//     caller record when that caller is numbered above the marker too, or
//     when the log has none: they are the rest of the marker caller's
//     call, written after the rotation. Which of the two holds is known
//     only at the end of the pass: the counts of those lines are held
//     apart until then;
//   - a later run without a usable resume position: the first rule for
//     another log, without the held-apart counts (a board whose last run
//     stored only the marker);
//   - a later run after a rotation by rename: the configured log is
//     another file than the one the position was taken in, and that file
//     is still in the log's directory under another name (the operator's
//     dated name, logrotate's first generation) with the same bytes at
//     the checked places. Its lines from the stored place to its end are
//     tallied first (finishRenamedLog, through the pass's tally-only
//     walk), then every line of the new log from its start, its first
//     line and the lines before its first caller record included: they
//     are the rest of a call that went on across the rotation. While the
//     renamed log ends in a line the host may still be writing, the new
//     log waits, and the position stays in the renamed log. When the
//     configured log does not exist yet, the renamed log is finished and
//     its end is the position (awaitsRenamedLog).
#ifndef KESTREL_KESTREL_TALLY_KEEPER_H_
#define KESTREL_KESTREL_TALLY_KEEPER_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/caller_log_fields.h"
#include "kestrel/bulletin_record.h"
#include "kestrel/pass_state.h"
#include "kestrel/resume_position.h"
#include "kestrel/tally_table.h"
#include "kestrel/uploads_rows.h"
#include "platform/byte_source.h"
#include "platform/fatal_signal.h"
#include "platform/files.h"
#include "platform/result.h"
#include "platform/status.h"

namespace kestrel {

// Where the caller log that line 2 names is, as the resume position
// records it: relative to the board directory when it lies in it (so that
// a copy of the whole board is the same board), else absolute, links and
// "." or ".." taken out of its directory.
std::string boardLogPath(const std::string& logPath);

// A board directory belongs to one board: kept files made with another
// caller log than the one line 2 names (two configurations sharing one
// set of kept files) are this stop, naming both logs and how to move the
// board on purpose; ok when they match or the position names no log.
Status otherBoardsLog(const ResumePosition& position, const std::string& logPath);

// The line of a run that cannot tell which downloads were counted before.
inline constexpr const char* kResumeUnknownMessage =
    "No usable kestrel.dat or kestrel.pos: cannot tell which downloads were counted";

enum class ResumeRule {
  kMarkerCaller,      // first runs, and later runs without a position
  kFromPosition,      // the same log, grown or not
  kMarkerOrRotation,  // another log
  kAfterRename,       // the log renamed at a rotation, then the new one whole
};

// Where the line the pass is at goes: taken by this run, held apart until
// the end of the pass (the callers above the marker before its record, or
// the lines before the log's first caller record), or not taken.
enum class LineShare { kNotTaken, kTaken, kHeldApart, kLeadIn };

// Where the last run that the board's history recorded ended: the marker
// and the position's text it stored.
struct RecordedResume {
  std::string markerText;
  std::string positionText;
};
// Asked only when the marker and the position are both gone while the
// tally stays; none when the history has no run to tell.
using RecordedResumeSource = std::function<std::optional<RecordedResume>()>;

// Sorts the tally file at the path (kesorder, as a companion program).
// It returns the line that names a sort that did not happen (a sorter
// that could not be started, was killed or failed), empty when it sorted.
using TallySorter = std::function<std::string(const std::string& path)>;
std::string sortWithKesorder(const std::string& path);

class TallyKeeper {
 public:
  // Settles a commit that an earlier run left half done and reads the
  // marker; when the tally is on, also reads "kestally.dat" (if there is
  // one), checks that the working copy can be made and decides by the
  // resume position and log which lines count. A failure names the file
  // that could not be opened or read.
  //
  // With a history (recorded), a later run whose marker and position are
  // both gone takes them from the last recorded run instead: it resumes
  // after that run's span and last caller, as if the files were there.
  Status prepare(bool tallyOn, ByteSource& log, const std::string& logPath,
                 const RecordedResumeSource& recorded = {});
  // The first step of prepare: what a run stopped in the middle of its
  // commit left staged is put in place or removed (tally_commit.h).
  // *setAside (when given) as recoverCommit's.
  static Status settleEarlierCommit(std::string* setAside = nullptr);
  // Line 9 or line 10 is not NONE: download lines are counted.
  bool isOn() const { return on_; }

  // The configured log (as line 2 gives it) is missing, and the log that
  // the stored position was taken in is still in its directory under
  // another name: the run goes on as for an empty new log, and the tally
  // finishes the renamed one. Settles an earlier commit first.
  static bool awaitsRenamedLog(const std::string& logPath);
  // After prepare: the log renamed at a rotation that this run finishes
  // first, or null. The pass's tally-only walk reads it (atLine,
  // callerRecord, downloadLine as for any log), then calls
  // endRenamedLog at its end offset.
  ByteSource* renamedLog() const { return renamedLog_.get(); }
  const std::string& renamedLogPath() const { return renamedLogPath_; }
  // cutShort: a Ctrl-Z ended the renamed log's text with bytes after it;
  // the tally then stays in that log, as for a line still being written,
  // and renamedLogFault() is that fault for the run to name.
  Status endRenamedLog(uint64_t endOffset, Status cutShort = Status::ok());
  const Status& renamedLogFault() const { return renamedFault_; }

  // The one check of a later run whose marker names no caller (missing,
  // empty or 0) and which has no resume position: it cannot tell which
  // downloads were counted before. Such a run tallies nothing, stages
  // nothing (stageWorkingCopy is this fault) and ends with exit code 1,
  // so that the kept files stay for the operator to mend.
  bool cannotTellWhatWasCounted() const { return resumeUnknown_; }
  // The log's first line, which is otherwise only the period start line,
  // is handed to the tally too in a later run: after a rename, or in a log
  // the last run found empty, it may be the rest of a call that went on
  // across a rotation (countsForLine decides by the rule).
  bool countsFirstLine() const { return on_ && rule_ != ResumeRule::kMarkerCaller; }

  // The pass tells where each line starts, and whether it is unfinished
  // (it runs to the end of the log without a line end), before it hands
  // the line over. An unfinished line is one the host is still writing:
  // no download counts from it, and the position to store is its start,
  // so that the next run over the log grown reads it whole.
  void atLine(uint64_t offset, bool unfinished) {
    lineOffset_ = offset;
    lineUnfinished_ = unfinished;
    if (seekingOldEnd_) seekOldEnd(offset);
  }
  // At each caller record, with its caller number text.
  void callerRecord(std::string_view numberText);
  // Every line holding "  Downloaded ", its end of line included;
  // marked when it holds "  Downloaded >> " too (as the line's scan
  // found).
  void downloadLine(std::string_view line, bool marked);
  // At the end of the pass, at endOffset of log: settles the held-apart
  // counts and notes the position to store (endOffset, or the start of an
  // unfinished last line). A log that failed to read is the read failure
  // of logPath.
  Status endPass(ByteSource& log, uint64_t endOffset, const std::string& logPath);

  // Writes the working copy in full, flushed to disk, after summing the
  // total once. A failure is the working copy's write failure.
  Status stageWorkingCopy();
  // Sorts the staged working copy and reads it back. A sorter that could
  // not run (missing, killed, failed) leaves it in its order, to be
  // committed as it is, and is this board's fault: "The download tally was
  // not sorted: kesorder could not be started"; the run ends with exit
  // code 1. One that lost the copy is the working copy's write failure.
  Status sortWorkingCopy(const TallySorter& sorter = sortWithKesorder);
  // The share of the line the pass is at, as its download lines count.
  LineShare shareOfLine() const;
  // After endPass: the held-apart lines and the lead-in were taken.
  bool tookHeldApart() const { return tookHeldApart_; }
  bool tookLeadIn() const { return tookLeadIn_; }
  bool isFirstRun() const { return firstRun_; }
  // The marker and position came from the history (both files were gone).
  bool resumedFromHistory() const { return fromHistory_.has_value(); }
  // The marker's caller was met in this log.
  bool metMarkerCaller() const { return active_; }
  // Where a run over the same log began.
  uint64_t resumeOffset() const { return resumeOffset_; }
  // After endPass: the position this run stores.
  const std::optional<ResumePosition>& newPosition() const { return newPosition_; }

  // The pass state stored with the position, when this run reads the same
  // log grown and the state is whole and was taken at that position; the
  // pass then starts there (caller_log_pass.h). None otherwise.
  const std::optional<PassState>& storedPassState() const { return storedState_; }
  // What the tally knows of the caller records so far, and the same
  // taken up again by a pass that starts at the stored position.
  CallerState callerState() const;
  void resumeCallers(const CallerState& callers);
  // The pass state to stage with the position, with its rows files
  // written; none stages the file of a run that keeps no state.
  void keepPassState(std::unique_ptr<KeptPassState> state) { passState_ = std::move(state); }

  // The downloads bulletin's record as the last committed run left it
  // ("kestrel.bul"), and the one this run stages with its marker
  // (bulletin_record.h).
  const BulletinRecord& writtenBulletins() const { return writtenBulletins_; }
  void keepBulletinRecord(BulletinRecord record) { newBulletins_ = std::move(record); }
  // The fingerprint (tally_commit.h) of the tally that the bulletin lists
  // and the commit puts in place, taken once; none when it was not staged.
  std::optional<std::string> listedTallyFingerprint() const;

  // Stages the new marker and position beside the working copy. Does
  // nothing after a failure of the two above; a failure is the marker's
  // write failure, and nothing is left staged. After any of the three
  // failures the last run's files stay and this run's bulletin lists this
  // run's counts in file order.
  Status stageMarker();
  // Stages this run's record for the history with the marker: runs is
  // "kestrel.run.new" written in full (openStagedRuns, tally_commit.h),
  // or the failure to write it. Does nothing when nothing is staged (the
  // file is then dropped); a failure is the write failure of
  // "kestrel.run", and then nothing is left staged: the run commits
  // nothing.
  Status stageRuns(Result<std::unique_ptr<OutputFile>> runs);
  // Puts the tally, then the marker and the position in place, when all
  // three were staged. A failure is the open failure (Output) of the file
  // that could not be put in place; what is staged then stays for the
  // next run to settle.
  Status commit();
  // A run that stops: removes its working copy and what it staged.
  void abandon();
  // The name a damaged "kestrel.run" was set aside under by this run's
  // commit or by its settling of an earlier one; empty when none was.
  const std::string& setAsideRuns() const { return setAside_; }

  // What the downloads bulletin lists. The total includes the counts of
  // the tally read at the start (summed once, at the first download line
  // or when the working copy is staged).
  int32_t downloadTotal() const { return main_.total; }
  const std::vector<TallyRecord>& records() const { return main_.table.records(); }

  ResumeRule rule() const { return rule_; }
  const std::string& markerText() const { return markerText_; }
  // The marker this run stores: the caller number text of the last record.
  const std::string& lastCallerText() const { return lastCallerText_; }

 private:
  struct Counts {
    TallyTable table;
    int32_t total = 0;
  };
  // shareOfLine's body, inline in countsForLine: shareOfLine itself, which
  // other files call, is a function the library exports, and those are
  // not inlined even in their own file (the library is built as
  // position-independent code).
  LineShare shareOfThisLine() const;
  Counts* countsForLine();
  static void count(Counts& counts, std::string_view line, bool marked);
  void addCounts(const Counts& counts);
  Status prepareTally(ByteSource& log, const std::string& logPath);
  Result<std::optional<ResumePosition>> resumePosition() const;
  Status findRenamedLog(ByteSource& log, const ResumePosition& position);
  void seekOldEnd(uint64_t offset);
  void readPassState(const ResumePosition& position);
  void sumTotalOnce();
  // Saves the empty working copy and puts it on the fatal-signal cleanup
  // list; forgetWorkingCopy takes it off once it is gone.
  Status saveWorkingCopyWithCleanup();
  void forgetWorkingCopy();
  std::optional<ResumePosition> positionIn(ByteSource& log, uint64_t offset) const;

  bool on_ = false;
  bool firstRun_ = false;
  ResumeRule rule_ = ResumeRule::kMarkerCaller;
  uint64_t resumeOffset_ = 0;
  std::string markerText_;
  int32_t markerNumber_ = 0;

  // The pass so far.
  uint64_t lineOffset_ = 0;
  bool lineUnfinished_ = false;
  bool seenCaller_ = false;
  bool active_ = false;  // the marker caller was met (a first run: always)
  int32_t firstCaller_ = 0;
  int32_t currentCaller_ = 0;
  std::string lastCallerText_;

  Counts main_;
  Counts heldApart_;  // callers above the marker before its record
  Counts leadIn_;     // lines before the first caller record
  bool totalSummed_ = false;
  std::optional<RecordedResume> fromHistory_;
  bool tookHeldApart_ = false;
  bool tookLeadIn_ = false;

  // The caller log as line 2 gives it, and the absolute path it resolves to.
  std::string logPath_;
  std::string resolvedLogPath_;
  // The log renamed at a rotation, finished first; where its walk ended,
  // and whether that was in a line the host may still be writing.
  std::unique_ptr<ByteSource> renamedLog_;
  std::string renamedLogPath_;
  std::optional<ResumePosition> renamedLogEnd_;
  bool heldInRenamed_ = false;
  bool resumeUnknown_ = false;
  // Another log that holds the marker caller may be the last run's log
  // cut from the front: from that caller's record to the next one, each
  // line start is looked at as the place where the last pass ended (the
  // 4 KiB before it as the position checked them). Where it is found, the
  // run resumes there, as in the same log, the marker caller's own later
  // lines included.
  ByteSource* otherLog_ = nullptr;
  uint64_t oldTailChecksum_ = 0;
  bool seekingOldEnd_ = false;
  Status renamedFault_ = Status::ok();
  bool newLogMissing_ = false;
  std::optional<PassState> storedState_;
  std::unique_ptr<KeptPassState> passState_;

  // The tally as read at the start (a later run), and the bytes that the
  // commit puts in place; unchanged_: they are the same, and the tally in
  // place is not rewritten.
  std::string readBytes_;
  std::string stagedBytes_;
  bool unchanged_ = false;
  mutable std::optional<std::string> stagedFingerprint_;
  BulletinRecord writtenBulletins_;
  BulletinRecord newBulletins_;

  std::optional<ResumePosition> newPosition_;
  bool saved_ = false;  // the working copy on disk is this run's tally
  bool staged_ = false;
  std::string setAside_;
  CleanupHandle workingCopyCleanup_ = kNoCleanup;
};

}  // namespace kestrel

#endif
