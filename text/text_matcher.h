// Finding which of a fixed set of texts a line holds, in one pass over
// the line: plain, case-sensitive substring searches made together.
#ifndef KESTREL_TEXT_TEXT_MATCHER_H_
#define KESTREL_TEXT_TEXT_MATCHER_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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

}  // namespace kestrel

#endif
