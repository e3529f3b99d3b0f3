#include "board/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrel {
namespace {

constexpr size_t kBlockSize = 1 << 20;
constexpr char kCtrlZ = 0x1A;
constexpr size_t kStep = kLineStep;

// Where the first line end or Ctrl-Z stands among the size bytes from
// bytes on, or size: one pass finds whichever comes first, and most
// lines end within its first step, so that the search's length seldom
// varies from line to line. It reads up to kStep - 1 bytes past size.
size_t lineEndOrStop(const char* bytes, size_t size) {
  for (size_t at = 0; at < size; at += kStep) {
    if (const uint64_t bits = NarrowStops::of(bytes + at); bits != 0)
      return std::min(size, at + static_cast<size_t>(std::countr_zero(bits)));
  }
  return size;
}

}  // namespace

DosLineReader::DosLineReader(ByteSource& source, size_t maxChars, LongLines longLines,
                             uint64_t startOffset)
    : source_(source),
      maxChars_(std::max<size_t>(maxChars, 1)),
      longLines_(longLines),
      buffer_(kBlockSize + maxChars_ + 2 + kStep),
      consumed_(startOffset) {}

void DosLineReader::fill(size_t want) {
  if (end_ - position_ >= want || sourceDone_) return;
  std::memmove(buffer_.data(), buffer_.data() + position_, end_ - position_);
  end_ -= position_;
  position_ = 0;
  // The last kStep bytes are never filled: a search may look at them.
  while (end_ < want && !sourceDone_) {
    const size_t got = source_.read(buffer_.data() + end_, buffer_.size() - kStep - end_);
    if (got == 0) sourceDone_ = true;
    end_ += got;
    consumed_ += got;
  }
}

void DosLineReader::skipRestOfLine() {
  while (!ended_) {
    fill(1);
    if (position_ == end_) return;
    const char* start = buffer_.data() + position_;
    const size_t found = lineEndOrStop(start, end_ - position_);
    if (position_ + found == end_) {
      position_ = end_;
      continue;
    }
    if (start[found] == kCtrlZ) {
      ended_ = true;
      return;
    }
    position_ += found + 1;
    return;
  }
}

// Kept inline in next(), its one caller, which every line of a file
// goes through.
[[gnu::always_inline]] inline bool DosLineReader::readLine(std::string_view& line) {
  if (cutPending_) {
    cutPending_ = false;
    skipRestOfLine();
  }
  if (ended_ || source_.failed()) return false;
  // One raw byte more than the limit, since a CR LF pair is two bytes for
  // one character.
  ensure(maxChars_ + 1);
  if (position_ == end_ || source_.failed()) return false;
  char* start = buffer_.data() + position_;
  const size_t window = std::min(end_ - position_, maxChars_ + 1);
  const size_t found = lineEndOrStop(start, window);
  const bool stop = found < window && start[found] == kCtrlZ;
  const size_t scan = stop ? found : window;

  if (found < window && start[found] == '\n') {
    char* lf = start + found;
    const size_t rawLength = found + 1;
    if (rawLength >= 2 && lf[-1] == '\r') {
      lf[-1] = '\n';
      position_ += rawLength;
      line = std::string_view(start, rawLength - 1);
      return true;
    }
    if (rawLength <= maxChars_) {
      position_ += rawLength;
      line = std::string_view(start, rawLength);
      return true;
    }
    // The end of line is one character past the limit.
  }
  if (stop) {
    // Ctrl-Z before any end of line: the file ends here, at the Ctrl-Z.
    ended_ = true;
    position_ += scan;
    line = std::string_view(start, scan);
    return scan > 0;
  }
  const size_t length = std::min(window, maxChars_);
  position_ += length;
  line = std::string_view(start, length);
  if (longLines_ == LongLines::kCut && length == maxChars_) cutPending_ = true;
  return true;
}

bool DosLineReader::hasWideStops() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

bool DosLineReader::nextInFull(std::string_view& line) {
  const bool got = readLine(line);
  lastLineUnended_ = got && line.back() != '\n';
  setQuickEnd();
  return got;
}

// The short way finds a line's end in the first step, so the buffer must
// hold a whole line's bytes past position_ (no fill is due, and the
// search covers no more than the long way's), and a line of kStep bytes
// must be within the limit.
void DosLineReader::setQuickEnd() {
  const bool quick =
      !cutPending_ && !ended_ && !source_.failed() && maxChars_ + 1 >= kStep && end_ > maxChars_;
  quickEnd_ = quick ? end_ - maxChars_ : 0;
}

}  // namespace kestrel
