// Finding which of a fixed set of texts a line holds, in one pass over
// the line: plain, case-sensitive substring searches made together.
#ifndef KESTREL_TEXT_TEXT_MATCHER_H_
#define KESTREL_TEXT_TEXT_MATCHER_H_

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrel {

// A set of texts, each named by its index in the set.
using TextMask = uint64_t;

class TextMatcher {
 public:
  static constexpr size_t kMaxTexts = 64;
  // The block table has 2^kHashBits entries of a byte: few enough to stay
  // in the nearest cache, as every block a scan looks at looks into it,
  // and enough that blocks of other text seldom share an entry with a
  // block of the texts, which would cost a comparison.
  static constexpr unsigned kHashBits = 14;
  static constexpr size_t kHashSize = size_t{1} << kHashBits;

  // texts: at most kMaxTexts, each of at least four bytes. The shortest
  // of them sets how far apart the blocks of a scan may lie, so long
  // texts scan fastest.
  explicit TextMatcher(std::vector<std::string> texts);
  // The candidates point into texts_.
  TextMatcher(const TextMatcher&) = delete;
  TextMatcher& operator=(const TextMatcher&) = delete;

  // Bit i is set when line holds texts[i] anywhere (once or more often).
  TextMask find(std::string_view line) const;

 private:
  // A text as its comparison needs it: the block of its bytes at offset
  // that stands for it in the table.
  struct Candidate {
    uint32_t block;
    uint32_t offset;
    const char* text;
    size_t size;
    TextMask bit;
    bool lastOfEntry;  // the candidates of an entry of the table follow each other
  };

  void addCandidates(size_t k, const std::vector<uint64_t>& holders,
                     std::vector<std::pair<unsigned, Candidate>>& byEntry) const;
  // The texts whose candidates from the first'th on, those of one entry,
  // stand in line with their block at at. Returned, not added to a mask
  // of the caller's, so that the scan keeps its mask in a register.
  TextMask verify(std::string_view line, size_t at, uint32_t block, unsigned first) const;

  std::vector<std::string> texts_;
  size_t stride_ = 1;  // the distance between the blocks a scan looks at
  // For each hash of a block, 0 when no candidate has a block of that
  // hash, or where its first candidate is in candidates_.
  std::array<uint8_t, kHashSize> firstOfEntry_{};
  std::vector<Candidate> candidates_;  // candidates_[0] is never used
};

// The scan, inline where lines are scanned: most of its cost is per line.
namespace text_scan {

inline constexpr size_t kBlock = 4;

inline uint32_t blockAt(const char* bytes) {
  uint32_t block;
  std::memcpy(&block, bytes, sizeof block);
  return block;
}

// A block hashed to kHashBits bits. Blocks that share a hash only cost a
// comparison, never hide a text.
inline unsigned entryOf(uint32_t block) {
  return (block * 2654435761u) >> (32 - TextMatcher::kHashBits);
}

template <typename Word>
inline Word wordAt(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

#if defined(__SSE2__)
// The bytes of the sixteen at a that equal those at b, as 0xFF.
inline __m128i same16(const char* a, const char* b) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  return _mm_cmpeq_epi8(x, y);
}
#endif

// Whether the size bytes at a and at b are the same, size at least
// kBlock: a few word loads in place of a call to memcmp, all of them
// made, so that the comparison takes one branch for texts of up to 48
// bytes whatever their size.
inline bool sameBytes(const char* a, const char* b, size_t size) {
  if (size < 8)
    return wordAt<uint32_t>(a) == wordAt<uint32_t>(b) &&
           wordAt<uint32_t>(a + size - 4) == wordAt<uint32_t>(b + size - 4);
  if (size < 16)
    return ((wordAt<uint64_t>(a) ^ wordAt<uint64_t>(b)) |
            (wordAt<uint64_t>(a + size - 8) ^ wordAt<uint64_t>(b + size - 8))) == 0;
#if defined(__SSE2__)
  if (size <= 48) {
    // Three pieces of sixteen bytes, overlapping where size is less.
    const size_t middle = std::min<size_t>(16, size - 16);
    const __m128i same = _mm_and_si128(_mm_and_si128(same16(a, b), same16(a + middle, b + middle)),
                                       same16(a + size - 16, b + size - 16));
    return _mm_movemask_epi8(same) == 0xFFFF;
  }
#endif
  for (size_t at = 0; at + 8 < size; at += 8)
    if (wordAt<uint64_t>(a + at) != wordAt<uint64_t>(b + at)) return false;
  return wordAt<uint64_t>(a + size - 8) == wordAt<uint64_t>(b + size - 8);
}

}  // namespace text_scan

// The blocks' lookups do not wait for each other, so the processor runs
// several of them at once.
inline TextMask TextMatcher::find(std::string_view line) const {
  using namespace text_scan;
  if (line.size() < kBlock) return 0;
  TextMask found = 0;
  const char* bytes = line.data();
  const char* last = bytes + line.size() - kBlock;  // the last start of a block
  const size_t stride = stride_;
  for (const char* at = bytes; at <= last; at += stride) {
    const uint32_t block = blockAt(at);
    if (const unsigned first = firstOfEntry_[entryOf(block)]; first != 0)
      found |= verify(line, static_cast<size_t>(at - bytes), block, first);
  }
  return found;
}

// Inline in find(), its one caller: most lines have a block in the table.
[[gnu::always_inline]] inline TextMask TextMatcher::verify(std::string_view line, size_t at,
                                                           uint32_t block, unsigned first) const {
  using text_scan::sameBytes;
  TextMask found = 0;
  for (const Candidate* candidate = candidates_.data() + first;; ++candidate) {
    if (candidate->block == block && candidate->offset <= at) {
      const size_t start = at - candidate->offset;
      if (candidate->size <= line.size() - start &&
          sameBytes(line.data() + start, candidate->text, candidate->size))
        found |= candidate->bit;
    }
    if (candidate->lastOfEntry) return found;
  }
}

}  // namespace kestrel

#endif
