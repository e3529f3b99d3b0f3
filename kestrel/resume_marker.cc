#include "kestrel/resume_marker.h"

#include "board/line_reader.h"
#include "board/state_files.h"
#include "platform/files.h"

namespace kestrel {
namespace {

constexpr size_t kMarkerLimit = 50;
// Longer than any line encodePosition writes: a longer one is damaged.
constexpr size_t kPositionLimit = 128;

// The first line of path, cut at limit characters, without its line end.
Status readFirstLine(const char* path, size_t limit, std::string& text) {
  text.clear();
  auto source = openInputFile(path);
  // A directory or a missing file holds nothing: an empty marker, which
  // reads as caller 0, or no resume position, so the caller number rules.
  if (!source) return Status::ok();
  DosLineReader reader(*source, limit, LongLines::kCut);
  std::string_view line;
  if (reader.next(line)) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    text.assign(line);
  }
  if (reader.failed()) return Status::readFailure(path, source->failureReason());
  return Status::ok();
}

}  // namespace

Status readMarkerText(std::string& text) { return readFirstLine(kMarkerFile, kMarkerLimit, text); }

std::string markerFileText(std::string_view markerText) { return std::string(markerText) + "\n"; }

Status readResumePosition(std::optional<ResumePosition>& position) {
  std::string line;
  position.reset();
  if (Status read = readFirstLine(kPositionFile, kPositionLimit, line); !read.isOk()) return read;
  position = parsePosition(line);
  return Status::ok();
}

}  // namespace kestrel
