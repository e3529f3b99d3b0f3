// Finding which of a fixed set of texts a line holds, in one pass over
// the line: plain, case-sensitive substring searches made together.
#ifndef KESTREL_TEXT_TEXT_MATCHER_H_
#define KESTREL_TEXT_TEXT_MATCHER_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// A set of texts, each named by its index in the set.
using TextMask = uint64_t;

class TextMatcher {
 public:
  static constexpr size_t kMaxTexts = 64;
  // The skip table has 2^kHashBits entries of a byte: few enough to stay
  // in the nearest cache, as every step of a scan looks into it, and
  // enough that blocks of other text seldom share a value with a block
  // of the texts, which would shorten their shift.
  static constexpr unsigned kHashBits = 14;
  static constexpr size_t kHashSize = size_t{1} << kHashBits;

  // texts: at most kMaxTexts, each of at least four bytes. The shortest
  // of them sets how far a scan may skip, so long texts scan fastest.
  explicit TextMatcher(std::vector<std::string> texts);
  // The candidates point into texts_.
  TextMatcher(const TextMatcher&) = delete;
  TextMatcher& operator=(const TextMatcher&) = delete;

  // Bit i is set when line holds texts[i] anywhere (once or more often).
  TextMask find(std::string_view line) const;

 private:
  size_t step(std::string_view line, size_t last, TextMask& found) const;
  void verify(std::string_view line, size_t windowStart, unsigned block, TextMask& found) const;

  // A text as its comparison needs it, beside the others of its block.
  struct Candidate {
    const char* text;
    size_t size;
    size_t windowOffset;  // where its window of window_ bytes starts
    TextMask bit;
  };

  std::vector<std::string> texts_;
  size_t window_ = 0;  // the length of the shortest text
  // How far the window may move on when its last four bytes hash to a
  // value: 0 means some text's first window may end on that block.
  std::array<uint8_t, kHashSize> shift_{};
  // For a block of shift 0, the texts to compare, as a range of candidates_.
  std::array<uint16_t, kHashSize> firstCandidate_{};
  std::array<uint8_t, kHashSize> candidateCount_{};
  std::vector<Candidate> candidates_;
};

}  // namespace kestrel

#endif
