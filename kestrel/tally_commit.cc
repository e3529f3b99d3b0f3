#include "kestrel/tally_commit.h"

#include "board/configured_files.h"
#include "board/state_files.h"
#include "kestrel/checksum.h"
#include "kestrel/resume_marker.h"
#include "platform/files.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

bool moveIntoPlace(const char* from, const char* to, std::string* reason) {
  return !fileExists(from) || replaceFile(from, to, reason);
}

}  // namespace

std::string tallyFingerprint(std::string_view tallyBytes) {
  return formatText("%zu %016llx\n", tallyBytes.size(),
                    static_cast<unsigned long long>(checksum(tallyBytes)));
}

Status saveWorkingTally(std::string_view tallyBytes) {
  std::string reason;
  if (writeFileAtomically(kWorkingTallyFile, tallyBytes, OutputFile::Mode::kBinary, kNewFileMode,
                          &reason))
    return Status::ok();
  return Status::writeFailure(kWorkingTallyFile, reason);
}

Status stageCommit(std::string_view tallyBytes, std::string_view markerText,
                   const ResumePosition& position) {
  std::string reason;
  // The fingerprint first: nothing staged ever exists without it.
  const bool staged = writeFileAtomically(kMarkerCheckFile, tallyFingerprint(tallyBytes),
                                          OutputFile::Mode::kBinary, kNewFileMode, &reason) &&
                      writeFileAtomically(kPendingPositionFile, encodePosition(position),
                                          OutputFile::Mode::kText, kNewFileMode, &reason) &&
                      writeFileAtomically(kPendingMarkerFile, markerFileText(markerText),
                                          OutputFile::Mode::kText, kNewFileMode, &reason);
  if (staged) return Status::ok();
  discardStaged();
  return Status::writeFailure(kMarkerFile, reason);
}

Status stageRuns(std::string_view runRecord) {
  const Result<std::string> waiting = readWholeInput(kWaitingRunsFile);
  if (waiting.status().is(Status::Kind::kReadFailure)) return waiting.status();
  const std::string before = waiting.isOk() ? *waiting : std::string();
  std::string reason;
  if (writeFileAtomically(kStagedRunsFile, before + std::string(runRecord),
                          OutputFile::Mode::kBinary, kNewFileMode, &reason))
    return Status::ok();
  return Status::writeFailure(kWaitingRunsFile, reason);
}

Status putTallyInPlace() {
  std::string reason;
  if (replaceFile(kWorkingTallyFile, kTallyFile, &reason)) return Status::ok();
  return Status::openFailure(kTallyFile, Direction::kOutput, reason);
}

Status finishCommit() {
  std::string reason;
  if (!moveIntoPlace(kPendingPositionFile, kPositionFile, &reason) ||
      !moveIntoPlace(kStagedRunsFile, kWaitingRunsFile, &reason) ||
      !moveIntoPlace(kPendingMarkerFile, kMarkerFile, &reason))
    return Status::openFailure(kMarkerFile, Direction::kOutput, reason);
  removeFile(kMarkerCheckFile);
  return Status::ok();
}

void discardStaged() {
  // The marker first and the fingerprint last, so that a stop in between
  // leaves files that the next run discards in turn.
  for (const char* staged : {kPendingMarkerFile, kStagedRunsFile, kPendingPositionFile}) {
    if (fileExists(staged) && !removeFile(staged)) return;
  }
  removeFile(kMarkerCheckFile);
}

Status recoverCommit() {
  // The marker is staged last and put in place last: without it, staging
  // never finished or the commit did.
  if (!fileExists(kPendingMarkerFile)) {
    discardStaged();
    return Status::ok();
  }
  const Result<std::string> fingerprint = readWholeInput(kMarkerCheckFile);
  if (fingerprint.status().is(Status::Kind::kReadFailure)) return fingerprint.status();
  const Result<std::string> tally = readWholeInput(kTallyFile);
  if (tally.status().is(Status::Kind::kReadFailure)) return tally.status();
  if (!fingerprint.isOk() || !tally.isOk() || tallyFingerprint(*tally) != *fingerprint) {
    discardStaged();
    return Status::ok();
  }
  // The reason stays unshown here, as it always has.
  if (!finishCommit().isOk()) return Status::openFailure(kMarkerFile, Direction::kOutput);
  return Status::ok();
}

}  // namespace kestrel
