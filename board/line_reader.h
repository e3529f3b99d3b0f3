// Reading text files as DOS text mode reads them.
//
// CR LF and a lone LF end a line and arrive as one "\n"; a lone CR is an
// ordinary character; the byte 0x1A (Ctrl-Z) ends the file. A line is read
// into a fixed limit of characters, its "\n" included, so a longer line
// either arrives in parts (the caller and net-mail logs) or is cut with the
// rest of it dropped (configuration lines, so later values keep their line
// numbers). Reads are buffered in large blocks; memory does not grow with
// the length of the file or of a line.
#ifndef KESTREL_BOARD_LINE_READER_H_
#define KESTREL_BOARD_LINE_READER_H_

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#elif defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/byte_source.h"

namespace kestrel {

enum class LongLines {
  kSplit,  // the rest of a long line is read as the next line(s)
  kCut,    // the rest of a long line, its end included, is dropped
};

// The bytes looked at in one step of the search for a line's end. The
// reader's buffer keeps as many bytes past the last it fills, so a step
// may look past the end of what was read.
inline constexpr size_t kLineStep = 64;

// A bit for each line end or Ctrl-Z among the kLineStep bytes from bytes
// on, a byte at a time: the form for processors without the vector steps
// below, compiled everywhere so that the tests hold the others against it.
struct PlainStops {
  static uint64_t of(const char* bytes) {
    uint64_t bits = 0;
    for (size_t at = 0; at < kLineStep; ++at)
      if (bytes[at] == '\n' || bytes[at] == 0x1A) bits |= uint64_t{1} << at;
    return bits;
  }
};

#if defined(__SSE2__)
// The same sixteen bytes at a time.
struct NarrowStops {
  static uint64_t of(const char* bytes) {
    // '\n' and Ctrl-Z differ in one bit only: both become Ctrl-Z with it
    // set, which no other byte does.
    const __m128i oneBit = _mm_set1_epi8(0x10);
    const __m128i stop = _mm_set1_epi8(0x1A);
    uint64_t bits = 0;
    for (size_t at = 0; at < kLineStep; at += 16) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
      const __m128i found = _mm_cmpeq_epi8(_mm_or_si128(block, oneBit), stop);
      bits |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(found))} << at;
    }
    return bits;
  }
};
#else
using NarrowStops = PlainStops;
#endif

#if defined(__x86_64__)
// The same thirty-two bytes at a time (AVX2).
struct WideStops {
  [[gnu::target("avx2")]] static uint64_t of(const char* bytes) {
    const __m256i oneBit = _mm256_set1_epi8(0x10);
    const __m256i stop = _mm256_set1_epi8(0x1A);
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
    const uint32_t lowBits = static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(low, oneBit), stop)));
    const uint32_t highBits = static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_or_si256(high, oneBit), stop)));
    return uint64_t{highBits} << 32 | lowBits;
  }
};
#else
using WideStops = NarrowStops;
#endif

class DosLineReader {
 public:
  // maxChars is the most characters one read gives, "\n" included (the
  // limit - 1 of a C buffer of limit bytes). A reader that starts within
  // the file is given where: source's next read gives the byte at
  // startOffset, and offset() counts from the file's start.
  DosLineReader(ByteSource& source, size_t maxChars, LongLines longLines = LongLines::kSplit,
                uint64_t startOffset = 0);

  // Reads the next line into line, which stays valid until the next call.
  // It ends with "\n" when its end of line was read within the limit.
  // Returns false at the end of the file, when nothing is left to read,
  // and after a failed read.
  // Most lines take the short way, inline: a line of CR LF that ends
  // within the first kLineStep bytes, with the buffer holding a whole line's
  // worth of bytes more. Stops finds the line ends and Ctrl-Z of a step:
  // NarrowStops anywhere, WideStops where hasWideStops(), inlined into a
  // function built for its instructions.
  template <typename Stops = NarrowStops>
  bool next(std::string_view& line) {
    if (position_ < quickEnd_) {
      char* start = buffer_.data() + position_;
      if (const uint64_t stops = Stops::of(start); stops != 0) {
        const size_t found = static_cast<size_t>(std::countr_zero(stops));
        if (start[found] == '\n' && found > 0 && start[found - 1] == '\r') {
          start[found - 1] = '\n';
          position_ += found + 1;
          line = std::string_view(start, found);
          lastLineUnended_ = false;
          return true;
        }
      }
    }
    return nextInFull(line);
  }
  // The processor has the instructions of WideStops.
  static bool hasWideStops();
  // Whether a loop over this reader's lines may search with WideStops:
  // where the processor has them, unless turned off (so that a test runs
  // the way of any x86-64 too).
  bool usesWideStops() const { return wideStops_; }
  void useNarrowStops() { wideStops_ = false; }
  // A read failed: the lines given so far are not the whole file.
  bool failed() const { return source_.failed(); }
  ByteSource& source() const { return source_; }
  // The offset in the file of the first byte that the next line takes.
  uint64_t offset() const { return consumed_ - (end_ - position_); }
  // The line last given ran up to the end of the file without a line end,
  // and no Ctrl-Z ended the file there: whoever writes the file may still
  // be adding to it. Only the last line of a file can be such a line; a
  // long line's earlier parts never are.
  bool lastLineUnfinished() const {
    return lastLineUnended_ && sourceDone_ && position_ == end_ && !ended_;
  }
  // A Ctrl-Z was met: it stands at offset(), and nothing more is read.
  bool endedByCtrlZ() const { return ended_; }

 private:
  // Makes at least want bytes available from position_ on, unless the
  // file ends first.
  void fill(size_t want);
  // fill, called only when the buffer holds fewer than want bytes: most
  // lines find their bytes there already.
  void ensure(size_t want) {
    if (end_ - position_ < want && !sourceDone_) fill(want);
  }
  void skipRestOfLine();
  bool readLine(std::string_view& line);
  // next() the long way, for any line.
  bool nextInFull(std::string_view& line);
  // Where next() may take the short way: below end_ by a whole line's
  // bytes while nothing stops the reading, else 0.
  void setQuickEnd();

  ByteSource& source_;
  size_t maxChars_;
  LongLines longLines_;
  std::vector<char> buffer_;
  size_t position_ = 0;
  size_t end_ = 0;
  uint64_t consumed_ = 0;  // bytes taken from source_ so far
  bool sourceDone_ = false;
  bool ended_ = false;       // a Ctrl-Z was met: nothing more is read
  bool cutPending_ = false;  // the rest of the last line is still to be dropped
  bool lastLineUnended_ = false;
  size_t quickEnd_ = 0;  // next() takes the short way while position_ is below it
  bool wideStops_ = hasWideStops();
};

}  // namespace kestrel

#endif
