#include "kestrel/tally_commit.h"

#include <string>

#include "kestrel/resume_marker.h"
#include "kestrel/run_state.h"
#include "kestrel/tally_files.h"
#include "common/files.h"
#include "common/open_failure.h"
#include "common/process.h"

namespace kestrel {
namespace {

void reportFailure(RunState& state, const char* path) {
  showWriteFailure(state.console, path);
  state.writeFailed = true;
  state.tally.commitFailed = true;
}

bool writeWhole(const char* path, const std::string& bytes) {
  auto out = OutputFile::create(path, OutputFile::Mode::kBinary);
  if (!out) return false;
  out->write(bytes);
  return out->sync() && out->close();
}

}  // namespace

const char* workingTallyName(const DownloadTally& tally) {
  return tally.firstRun ? kTallyFile : kWorkingTallyFile;
}

bool saveWorkingTally(RunState& state) {
  const std::string bytes = state.tally.table.fileBytes();
  const char* path = workingTallyName(state.tally);
  const bool saved = state.tally.firstRun
                         ? writeFileAtomically(path, bytes, OutputFile::Mode::kBinary)
                         : writeWhole(path, bytes);
  if (!saved) reportFailure(state, path);
  return saved;
}

void sortWithKesorder(const std::string& path) { runCompanion("kesorder", path); }

bool sortWorkingTally(RunState& state, const TallySorter& sorter) {
  const char* path = workingTallyName(state.tally);
  sorter(path);
  std::string bytes;
  if (readWholeFile(path, bytes) != ReadOutcome::kRead) {
    reportFailure(state, path);
    return false;
  }
  state.tally.table.load(bytes);
  return true;
}

void commitTally(RunState& state) {
  DownloadTally& tally = state.tally;
  if (!stagePendingMarker(state.lastCallerNumberText, tally.table.fileBytes())) {
    reportFailure(state, kMarkerFile);
    return;
  }
  // A failed replacement leaves the staged marker for the next run to
  // settle by what is on disk: a rename whose directory flush failed may
  // have happened after all.
  if (!tally.firstRun && !replaceFile(kWorkingTallyFile, kTallyFile)) {
    reportFailure(state, kTallyFile);
    return;
  }
  tally.markerStaged = true;
}

}  // namespace kestrel
