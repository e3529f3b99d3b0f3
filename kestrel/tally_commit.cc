#include "kestrel/tally_commit.h"

#include <algorithm>
#include <memory>
#include <string>

#include "board/configured_files.h"
#include "board/state_files.h"
#include "history/pending_run.h"
#include "history/run_record_reader.h"
#include "kestrel/checksum.h"
#include "kestrel/pass_state.h"
#include "kestrel/resume_marker.h"
#include "kestrel/uploads_rows.h"
#include "platform/file_kind.h"
#include "platform/files.h"
#include "platform/path_entry.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

// Copies the rest of input into output a buffer at a time (a rows file
// holds every uploads row of the log). False when a read failed.
bool copyStream(ByteSource& input, OutputFile& output) {
  std::string buffer(1 << 16, '\0');
  for (;;) {
    const size_t got = input.read(buffer.data(), buffer.size());
    if (input.failed()) return false;
    if (got == 0) return true;
    output.write(std::string_view(buffer).substr(0, got));
  }
}

// The staged file's bytes put in place at name (through a link of the
// user's own, whose target is replaced and the link kept; another user's
// link is refused), then the staged file removed. Nothing to do when
// nothing is staged. A failure is name's open failure (Output).
Status moveIntoPlace(const char* staged, const char* name) {
  if (!fileExists(staged)) return Status::ok();
  Result<std::unique_ptr<ByteSource>> input = openInputFile(staged);
  // A staged file that cannot be opened is shown without a reason.
  if (!input.isOk()) return Status::openFailure(staged, Direction::kInput);
  Result<std::unique_ptr<OutputFile>> output =
      OutputFile::replace(name, OutputFile::Mode::kBinary, kNewFileMode);
  if (!output.isOk())
    return Status::openFailure(name, Direction::kOutput, output.status().reason());
  if (!copyStream(**input, **output)) {
    (*output)->abandon();
    return Status::readFailure(staged, (*input)->failureReason());
  }
  if (!(*output)->commit())
    return Status::openFailure(name, Direction::kOutput, (*output)->failureReason());
  removeFile(staged);
  return Status::ok();
}

// Copies the span of input into output a buffer at a time. False when a
// read failed or came short.
bool copySpan(ByteSource& input, const RunSpan& span, OutputFile& output) {
  std::string buffer(1 << 16, '\0');
  for (uint64_t at = span.from; at < span.to;) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(buffer.size(), span.to - at));
    const size_t got = input.readAt(at, buffer.data(), want);
    if (input.failed() || got != want) return false;
    output.write(std::string_view(buffer).substr(0, got));
    at += got;
  }
  return true;
}

// What "kestrel.run" holds, copied into staged: all of it when it reads
// back whole, else the runs that can be told apart from its damage. False
// when a read failed.
bool copyWaitingRuns(ByteSource& waiting, OutputFile& staged) {
  if (readWaitingRuns(waiting) || waiting.failed())
    return !waiting.failed() && copyStream(waiting, staged);
  for (const RunSpan& span : intactRuns(waiting)) {
    if (!copySpan(waiting, span, staged)) return false;
  }
  return !waiting.failed();
}

// The first name of the set-aside files that does not stand.
std::string freeDamagedRunsName() {
  int number = 1;
  while (pathEntry(damagedRunsFile(number)).exists) ++number;
  return damagedRunsFile(number);
}

// A damaged "kestrel.run" that a staged file is to replace is renamed
// aside first; *setAside (when given) then receives its new name.
Status setAsideDamagedRuns(std::string* setAside) {
  if (!fileExists(kStagedRunsFile) || !readWaitingFile(kWaitingRunsFile).damaged())
    return Status::ok();
  const std::string name = freeDamagedRunsName();
  if (Status moved = replaceFile(kWaitingRunsFile, name); !moved.isOk()) return moved;
  if (setAside != nullptr) *setAside = name;
  return Status::ok();
}

// Writes one staged file (or the working copy); a failure is its write
// failure.
Status stage(const char* name, std::string_view bytes, OutputFile::Mode mode) {
  const Status written = writeFileAtomically(name, bytes, mode, kNewFileMode);
  if (written.isOk()) return written;
  return Status::writeFailure(name, written.reason());
}

// A staged file is renamed over name where nothing stands there or a
// regular file that a file replaced whole may replace: the staged file
// is whole and on disk already, and a copy would write it again (a rows
// file holds every uploads row of the log) and flush it once more. Over
// a link of the user's own it is copied into the file the link names;
// anything else is refused as a file replaced whole refuses it.
Status putInPlace(const char* staged, const char* name) {
  if (!fileExists(staged)) return Status::ok();
  const PathEntry entry = pathEntry(name);
  const bool renamable =
      !entry.exists || (!entry.symbolicLink && fileKindAt(name).kind == FileKind::Kind::kRegular);
  if (!renamable || !canReplaceFile(name)) return moveIntoPlace(staged, name);
  return replaceFile(staged, name);
}

// The rows files of passState flushed, then its state staged.
Status stagePassState(KeptPassState& passState) {
  for (const std::unique_ptr<RowsWriter>& rows : passState.rows) {
    if (!rows) continue;
    if (Status committed = rows->commit(); !committed.isOk()) return committed;
  }
  return stage(kPendingPassStateFile, encodePassState(passState.state), OutputFile::Mode::kBinary);
}

}  // namespace

// The size in decimal, then the checksum as 16 hex digits: a 15-byte tally starts with "15 ".
// Recovery compares the whole text, so any change of format makes a staged commit look foreign.
std::string tallyFingerprint(std::string_view tallyBytes) {
  return formatText("%zu %016llx\n", tallyBytes.size(),
                    static_cast<unsigned long long>(checksum(tallyBytes)));
}

Status saveWorkingTally(std::string_view tallyBytes) {
  return stage(kWorkingTallyFile, tallyBytes, OutputFile::Mode::kBinary);
}

Status stageCommit(std::string_view fingerprint, std::string_view markerText,
                   const ResumePosition& position, KeptPassState* passState,
                   std::string_view bulletinRecord) {
  // The fingerprint first: nothing staged ever exists without it.
  Status staged = stage(kMarkerCheckFile, fingerprint, OutputFile::Mode::kBinary);
  if (staged.isOk())
    staged = stage(kPendingPositionFile, encodePosition(position), OutputFile::Mode::kText);
  if (staged.isOk())
    staged = passState != nullptr
                 ? stagePassState(*passState)
                 : stage(kPendingPassStateFile, noPassState(), OutputFile::Mode::kBinary);
  if (staged.isOk())
    staged = stage(kPendingBulletinRecordFile, bulletinRecord, OutputFile::Mode::kBinary);
  if (staged.isOk())
    staged = stage(kPendingMarkerFile, markerFileText(markerText), OutputFile::Mode::kText);
  if (!staged.isOk()) discardStaged();
  return staged;
}

Result<std::unique_ptr<OutputFile>> openStagedRuns() {
  Result<std::unique_ptr<OutputFile>> staged =
      OutputFile::replace(kStagedRunsFile, OutputFile::Mode::kBinary, kNewFileMode);
  if (!staged.isOk()) return Status::writeFailure(kWaitingRunsFile, staged.status().reason());
  // A file of waiting runs that cannot be opened holds none to keep.
  Result<std::unique_ptr<ByteSource>> waiting = openInputFile(kWaitingRunsFile);
  if (waiting.isOk() && !copyWaitingRuns(**waiting, **staged))
    return Status::readFailure(kWaitingRunsFile, (*waiting)->failureReason());
  return staged;
}

Status stageRuns(OutputFile& staged) {
  if (staged.commit()) return Status::ok();
  return Status::writeFailure(kWaitingRunsFile, staged.failureReason());
}

Status putTallyInPlace() { return putInPlace(kWorkingTallyFile, kTallyFile); }

Status finishCommit(std::string* setAside) {
  if (Status placed = putInPlace(kPendingPositionFile, kPositionFile); !placed.isOk())
    return placed;
  for (const BulletinForm form : kBulletinForms) {
    if (Status placed = putInPlace(pendingRowsFileOf(form), rowsFileOf(form)); !placed.isOk())
      return placed;
  }
  if (Status placed = putInPlace(kPendingPassStateFile, kPassStateFile); !placed.isOk())
    return placed;
  if (Status placed = putInPlace(kPendingBulletinRecordFile, kBulletinRecordFile); !placed.isOk())
    return placed;
  if (Status moved = setAsideDamagedRuns(setAside); !moved.isOk()) return moved;
  if (Status placed = putInPlace(kStagedRunsFile, kWaitingRunsFile); !placed.isOk()) return placed;
  if (Status placed = putInPlace(kPendingMarkerFile, kMarkerFile); !placed.isOk()) return placed;
  removeFile(kMarkerCheckFile);
  removeRowsNotKept();
  return Status::ok();
}

Status checkKeptLinks() {
  for (const char* kept : {kTallyFile, kMarkerFile, kPositionFile, kPassStateFile, kAnsiRowsFile,
                           kPlainRowsFile, kBulletinRecordFile, kWaitingRunsFile}) {
    if (isAnotherUsersLink(kept))
      return Status::openFailure(kept, Direction::kOutput, kAnotherUsersLink);
  }
  return Status::ok();
}

void discardStaged() {
  // The marker first and the fingerprint last, so that a stop in between
  // leaves files that the next run discards in turn.
  for (const char* staged :
       {kPendingMarkerFile, kStagedRunsFile, kPendingBulletinRecordFile, kPendingPassStateFile,
        kPendingAnsiRowsFile, kPendingPlainRowsFile, kPendingPositionFile}) {
    if (fileExists(staged) && !removeFile(staged)) return;
  }
  removeFile(kMarkerCheckFile);
}

Status recoverCommit(std::string* setAside) {
  // The marker is staged last and put in place last: without it, staging
  // never finished or the commit did.
  if (!fileExists(kPendingMarkerFile)) {
    discardStaged();
    return Status::ok();
  }
  const Result<std::string> fingerprint = readWholeFile(kMarkerCheckFile);
  if (fingerprint.status().is(Status::Kind::kReadFailure)) return fingerprint.status();
  const Result<std::string> tally = readWholeFile(kTallyFile);
  if (tally.status().is(Status::Kind::kReadFailure)) return tally.status();
  if (!fingerprint.isOk() || !tally.isOk() || tallyFingerprint(*tally) != *fingerprint) {
    discardStaged();
    return Status::ok();
  }
  // The reason stays unshown here, as it always has.
  if (const Status finished = finishCommit(setAside); !finished.isOk())
    return Status::openFailure(finished.path(), Direction::kOutput);
  return Status::ok();
}

}  // namespace kestrel
