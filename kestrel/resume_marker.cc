#include "kestrel/resume_marker.h"

#include "board/line_reader.h"
#include "board/state_files.h"
#include "platform/files.h"

namespace kestrel {
namespace {

constexpr size_t kMarkerLimit = 50;
// More than encodePosition writes with two paths of the system's longest:
// a longer file is damaged.
constexpr size_t kPositionLimit = 16384;

// The first line of path, cut at limit characters, without its line end.
Result<std::string> readFirstLine(const char* path, size_t limit) {
  Result<std::unique_ptr<ByteSource>> opened = openInputFile(path);
  // A directory or a missing file holds nothing: an empty marker, which
  // reads as caller 0, or no resume position, so the caller number rules.
  if (!opened.isOk()) return std::string();
  ByteSource& source = **opened;
  DosLineReader reader(source, limit, LongLines::kCut);
  std::string_view line;
  std::string text;
  if (reader.next(line)) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    text.assign(line);
  }
  if (reader.failed()) return Status::readFailure(path, source.failureReason());
  return text;
}

}  // namespace

Result<std::string> readMarkerText() { return readFirstLine(kMarkerFile, kMarkerLimit); }

std::string markerFileText(std::string_view markerText) { return std::string(markerText) + "\n"; }

Result<std::optional<ResumePosition>> readResumePosition() {
  Result<std::unique_ptr<ByteSource>> opened = openInputFile(kPositionFile);
  if (!opened.isOk()) return std::optional<ResumePosition>();
  ByteSource& source = **opened;
  std::string text(kPositionLimit + 1, '\0');
  size_t got = 0;
  while (got < text.size()) {
    const size_t more = source.read(text.data() + got, text.size() - got);
    if (more == 0) break;
    got += more;
  }
  if (source.failed()) return Status::readFailure(kPositionFile, source.failureReason());
  if (got > kPositionLimit) return std::optional<ResumePosition>();
  text.resize(got);
  return parsePosition(text);
}

}  // namespace kestrel
