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

// The bytes looked at in one step of the search for a line's end. The
// buffer keeps as many bytes past the last it fills, so a step may look
// past the end of what was read.
constexpr size_t kStep = 64;

// A bit for each line end or Ctrl-Z among the kStep bytes from bytes on,
// found sixteen bytes at a time where the processor has the
// instructions for it.
uint64_t stopsOf(const char* bytes) {
  uint64_t bits = 0;
#if defined(__SSE2__)
  const __m128i lineEnd = _mm_set1_epi8('\n');
  const __m128i stop = _mm_set1_epi8(kCtrlZ);
  for (size_t at = 0; at < kStep; at += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const __m128i found = _mm_or_si128(_mm_cmpeq_epi8(block, lineEnd), _mm_cmpeq_epi8(block, stop));
    bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(found))} << at;
  }
#else
  for (size_t at = 0; at < kStep; ++at)
    if (bytes[at] == '\n' || bytes[at] == kCtrlZ) bits |= uint64_t{1} << at;
#endif
  return bits;
}

// Where the first line end or Ctrl-Z stands among the size bytes from
// bytes on, or size: one pass finds whichever comes first, and most
// lines end within its first step, so that the search's length seldom
// varies from line to line. It reads up to kStep - 1 bytes past size.
size_t lineEndOrStop(const char* bytes, size_t size) {
  for (size_t at = 0; at < size; at += kStep) {
    if (const uint64_t bits = stopsOf(bytes + at); bits != 0)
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

bool DosLineReader::next(std::string_view& line) {
  const bool got = readLine(line);
  lastLineUnended_ = got && line.back() != '\n';
  return got;
}

}  // namespace kestrel
