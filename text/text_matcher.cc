#include "text/text_matcher.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kestrel {
namespace {

constexpr size_t kBlock = 4;

// The four bytes from bytes on, read in one load and hashed to kHashBits
// bits. Blocks that share a hash only make the scan move on more
// carefully, never miss a text.
unsigned blockAt(const char* bytes) {
  uint32_t block;
  std::memcpy(&block, bytes, sizeof block);
  return (block * 2654435761u) >> (32 - TextMatcher::kHashBits);
}

template <typename Word>
Word wordAt(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Whether the size bytes at a and at b are the same, size at least
// kBlock: a few word loads in place of a call to memcmp, the first of
// which tells most candidates apart.
bool sameBytes(const char* a, const char* b, size_t size) {
  if (size < 8)
    return wordAt<uint32_t>(a) == wordAt<uint32_t>(b) &&
           wordAt<uint32_t>(a + size - 4) == wordAt<uint32_t>(b + size - 4);
  for (size_t at = 0; at + 8 < size; at += 8)
    if (wordAt<uint64_t>(a + at) != wordAt<uint64_t>(b + at)) return false;
  return wordAt<uint64_t>(a + size - 8) == wordAt<uint64_t>(b + size - 8);
}

// How often a byte of this kind stands in a log line, roughly: blanks
// and small letters often, digits in every time of day, capitals seldom.
unsigned commonness(char c) {
  if (c == ' ') return 8;
  if (c >= 'a' && c <= 'z')
    return std::string_view("etaoinshrdlu").find(c) != std::string_view::npos ? 6 : 3;
  if (c >= '0' && c <= '9') return 4;
  if (c >= 'A' && c <= 'Z') return 1;
  return 2;
}

// The start of the window of text whose last block looks rarest: where
// a window ends is where the texts are compared.
size_t rarestWindow(const std::string& text, size_t window) {
  size_t best = 0;
  unsigned bestScore = ~0u;
  for (size_t offset = 0; offset + window <= text.size(); ++offset) {
    const char* block = text.data() + offset + window - kBlock;
    unsigned score = 1;
    for (size_t i = 0; i < kBlock; ++i) score *= commonness(block[i]);
    if (score < bestScore) {
      best = offset;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

// The scan slides a window as long as the shortest text over the line and
// looks only at the window's last four bytes: when no text has that block
// among its first window-many bytes, no text can start in the window, and
// the window moves on by as much as the block allows (the idea of the
// Wu-Manber search). Each text takes part with one window of its bytes,
// chosen where it ends on a rare block; only where some text's window
// ends on the block are the texts compared in full.
TextMatcher::TextMatcher(std::vector<std::string> texts) : texts_(std::move(texts)) {
  if (texts_.empty() || texts_.size() > kMaxTexts) std::abort();
  window_ = texts_.front().size();
  for (const std::string& text : texts_) window_ = std::min(window_, text.size());
  if (window_ < kBlock) std::abort();

  shift_.fill(static_cast<uint8_t>(std::min<size_t>(window_ - kBlock + 1, 255)));
  std::vector<std::vector<Candidate>> byBlock(kHashSize);
  for (size_t k = 0; k < texts_.size(); ++k) {
    const Candidate candidate{texts_[k].data(), texts_[k].size(), rarestWindow(texts_[k], window_),
                              TextMask{1} << k};
    const char* text = candidate.text + candidate.windowOffset;
    for (size_t end = kBlock - 1; end < window_; ++end) {
      uint8_t& shift = shift_[blockAt(text + end + 1 - kBlock)];
      shift = static_cast<uint8_t>(std::min<size_t>(shift, window_ - 1 - end));
    }
    byBlock[blockAt(text + window_ - kBlock)].push_back(candidate);
  }
  for (unsigned block = 0; block < byBlock.size(); ++block) {
    if (byBlock[block].empty()) continue;
    firstCandidate_[block] = static_cast<uint16_t>(candidates_.size());
    candidateCount_[block] = static_cast<uint8_t>(byBlock[block].size());
    candidates_.insert(candidates_.end(), byBlock[block].begin(), byBlock[block].end());
  }
}

// Where the window's end is found to lie, and where the scan moves on
// from there: one step of the scan, kept inline, as a call would add to
// the wait of every step.
[[gnu::always_inline]] inline size_t TextMatcher::step(std::string_view line, size_t last,
                                                       TextMask& found) const {
  const unsigned block = blockAt(line.data() + last + 1 - kBlock);
  const uint8_t shift = shift_[block];
  if (shift != 0) return last + shift;
  verify(line, last + 1 - window_, block, found);
  return last + 1;
}

// Each step waits for the table entry of the step before it, so the line
// is scanned as two halves at once: the second half's scan starts where
// the first's windows stop ending, and the processor runs both chains of
// steps side by side. Every window end is looked at by one of them.
TextMask TextMatcher::find(std::string_view line) const {
  TextMask found = 0;
  const size_t size = line.size();
  if (size < window_) return found;
  size_t first = window_ - 1;  // the first half's window's last byte
  const size_t middle = std::max(first, (size + window_) / 2);
  size_t second = middle;
  while (first < middle && second < size) {
    first = step(line, first, found);
    second = step(line, second, found);
  }
  while (first < middle) first = step(line, first, found);
  while (second < size) second = step(line, second, found);
  return found;
}

void TextMatcher::verify(std::string_view line, size_t windowStart, unsigned block,
                         TextMask& found) const {
  const Candidate* candidate = candidates_.data() + firstCandidate_[block];
  for (uint8_t n = candidateCount_[block]; n > 0; --n, ++candidate) {
    if (candidate->windowOffset > windowStart) continue;
    const size_t start = windowStart - candidate->windowOffset;
    if (candidate->size <= line.size() - start &&
        sameBytes(line.data() + start, candidate->text, candidate->size))
      found |= candidate->bit;
  }
}

}  // namespace kestrel
