#include "kestrel/download_tally.h"

#include <algorithm>
#include <limits>

#include "kestrel/resume_marker.h"
#include "kestrel/run_state.h"
#include "kestrel/tally_files.h"
#include "common/files.h"
#include "common/saturating.h"

namespace kestrel {
namespace {

constexpr std::string_view kMarkedDownload = "  Downloaded >> ";

bool createEmpty(const char* path) {
  auto file = OutputFile::create(path, OutputFile::Mode::kBinary);
  return file && file->close();
}

Status prepareLaterRun(DownloadTally& tally) {
  std::string bytes;
  // An existing tally that cannot be read must stop the run: taking it for
  // a first run would empty it.
  if (Status read = inputStatus(readWholeFile(kTallyFile, bytes), kTallyFile); !read.isOk())
    return read;
  if (!createEmpty(kWorkingTallyFile)) {
    return Status::openFailure(kWorkingTallyFile, Direction::kOutput);
  }
  tally.table.load(bytes);
  return Status::ok();
}

Status prepareFirstRun(DownloadTally& tally) {
  if (!createEmpty(kTallyFile)) return Status::openFailure(kTallyFile, Direction::kOutput);
  tally.firstRun = true;
  tally.tallyActive = true;
  return Status::ok();
}

}  // namespace

Status prepareDownloadTally(RunState& state) {
  DownloadTally& tally = state.tally;
  tally.table.clear();
  if (fileExists(kTallyFile)) return prepareLaterRun(tally);
  return prepareFirstRun(tally);
}

void readResumeMarker(RunState& state) {
  state.resumeMarkerText = readMarkerText(recoverPendingMarker());
}

void sumDownloadTotalOnce(DownloadTally& tally) {
  if (tally.totalSummed) return;
  tally.totalSummed = true;
  tally.downloadTotal = tally.table.sumOfCounts();
}

std::optional<std::string_view> downloadedFileName(std::string_view line) {
  const size_t backslash = line.rfind('\\');
  if (backslash == std::string_view::npos) return std::nullopt;
  std::string_view name = line.substr(backslash + 1);
  // At most 13 bytes are looked at: the name ends at a blank, the line's
  // end or a zero byte, or there.
  size_t end = 0;
  const size_t most = std::min(name.size(), TallyRecord::kNameSize);
  while (end < most && name[end] != ' ' && name[end] != '\n' && name[end] != '\0') ++end;
  return name.substr(0, end);
}

void tallyDownloadLine(RunState& state, std::string_view line) {
  DownloadTally& tally = state.tally;
  // The sum is taken at the first download line, tallied or not.
  sumDownloadTotalOnce(tally);
  if (!tally.tallyActive || state.currentCallerNumber == state.markerNumber) return;
  // A marked line counts for its file but not in the total.
  if (line.find(kMarkedDownload) == std::string_view::npos) countOne(tally.downloadTotal);
  if (const auto name = downloadedFileName(line)) tally.table.countDownload(*name);
}

bool storeResumeMarker(RunState& state) {
  DownloadTally& tally = state.tally;
  if (tally.commitFailed) return true;
  if (!tally.markerStaged) return writeMarkerFile(state.lastCallerNumberText);
  tally.markerStaged = false;
  return finishPendingMarker();
}

}  // namespace kestrel
