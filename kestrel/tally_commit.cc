#include "kestrel/tally_commit.h"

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

bool saveWorkingTally(std::string_view tallyBytes, std::string* reason) {
  return writeFileAtomically(kWorkingTallyFile, tallyBytes, OutputFile::Mode::kBinary, kNewFileMode,
                             reason);
}

bool stageCommit(std::string_view tallyBytes, std::string_view markerText,
                 const ResumePosition& position, std::string* reason) {
  // The fingerprint first: nothing staged ever exists without it.
  const bool staged = writeFileAtomically(kMarkerCheckFile, tallyFingerprint(tallyBytes),
                                          OutputFile::Mode::kBinary, kNewFileMode, reason) &&
                      writeFileAtomically(kPendingPositionFile, encodePosition(position),
                                          OutputFile::Mode::kText, kNewFileMode, reason) &&
                      writeFileAtomically(kPendingMarkerFile, markerFileText(markerText),
                                          OutputFile::Mode::kText, kNewFileMode, reason);
  if (!staged) discardStaged();
  return staged;
}

bool putTallyInPlace(std::string* reason) {
  return replaceFile(kWorkingTallyFile, kTallyFile, reason);
}

bool finishCommit(std::string* reason) {
  if (!moveIntoPlace(kPendingPositionFile, kPositionFile, reason)) return false;
  if (!moveIntoPlace(kPendingMarkerFile, kMarkerFile, reason)) return false;
  removeFile(kMarkerCheckFile);
  return true;
}

void discardStaged() {
  // The marker first and the fingerprint last, so that a stop in between
  // leaves files that the next run discards in turn.
  for (const char* staged : {kPendingMarkerFile, kPendingPositionFile}) {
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
  std::string fingerprint, tally, reason;
  const ReadOutcome check = readWholeFile(kMarkerCheckFile, fingerprint, &reason);
  if (check == ReadOutcome::kFailed) return Status::readFailure(kMarkerCheckFile, reason);
  const ReadOutcome current = readWholeFile(kTallyFile, tally, &reason);
  if (current == ReadOutcome::kFailed) return Status::readFailure(kTallyFile, reason);
  const bool belongs = check == ReadOutcome::kRead && current == ReadOutcome::kRead &&
                       tallyFingerprint(tally) == fingerprint;
  if (!belongs) {
    discardStaged();
    return Status::ok();
  }
  if (!finishCommit()) return Status::openFailure(kMarkerFile, Direction::kOutput);
  return Status::ok();
}

}  // namespace kestrel
