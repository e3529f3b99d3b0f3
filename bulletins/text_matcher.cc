#include "bulletins/text_matcher.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace kestrel {
namespace {

constexpr size_t kBlock = 3;

// The three bytes from bytes on, hashed to kHashBits bits. Blocks that share a
// hash only make the scan move on more carefully, never miss a text.
unsigned blockAt(const char* bytes) {
  const uint32_t block = static_cast<uint32_t>(static_cast<unsigned char>(bytes[0])) |
                         static_cast<uint32_t>(static_cast<unsigned char>(bytes[1])) << 8 |
                         static_cast<uint32_t>(static_cast<unsigned char>(bytes[2])) << 16;
  return (block * 2654435761u) >> (32 - TextMatcher::kHashBits);
}

// The same for the block that ends at bytes[3], from one load of the four
// bytes bytes[0..3].
unsigned blockEndingAt3(const char* bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::little) {
    return ((word >> 8) * 2654435761u) >> (32 - TextMatcher::kHashBits);
  } else {
    return blockAt(bytes + 1);
  }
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
    const unsigned score = commonness(block[0]) * commonness(block[1]) * commonness(block[2]);
    if (score < bestScore) {
      best = offset;
      bestScore = score;
    }
  }
  return best;
}

}  // namespace

// The scan slides a window as long as the shortest text over the line and
// looks only at the window's last three bytes: when no text has that block
// among its first window-many bytes, no text can start in the window, and
// the window moves on by as much as the block allows (the idea of the
// Wu-Manber search). Each text takes part with one window of its bytes,
// chosen where it ends on a rare block; only where some text's window
// ends on the block are the texts compared in full.
TextMatcher::TextMatcher(std::vector<std::string> texts) : texts_(std::move(texts)) {
  if (texts_.empty() || texts_.size() > kMaxTexts) std::abort();
  window_ = texts_.front().size();
  for (const std::string& text : texts_) window_ = std::min(window_, text.size());
  // A block is read as the last three bytes of a four-byte load.
  if (window_ < kBlock + 1) std::abort();

  shift_.fill(static_cast<uint8_t>(std::min<size_t>(window_ - kBlock + 1, 255)));
  std::vector<std::vector<uint8_t>> byBlock(kHashSize);
  for (size_t k = 0; k < texts_.size(); ++k) {
    windowOffset_.push_back(rarestWindow(texts_[k], window_));
    const char* text = texts_[k].data() + windowOffset_.back();
    for (size_t end = kBlock - 1; end < window_; ++end) {
      uint8_t& shift = shift_[blockAt(text + end + 1 - kBlock)];
      shift = static_cast<uint8_t>(std::min<size_t>(shift, window_ - 1 - end));
    }
    byBlock[blockAt(text + window_ - kBlock)].push_back(static_cast<uint8_t>(k));
  }
  for (unsigned block = 0; block < byBlock.size(); ++block) {
    if (byBlock[block].empty()) continue;
    firstCandidate_[block] = static_cast<uint16_t>(candidates_.size());
    candidateCount_[block] = static_cast<uint8_t>(byBlock[block].size());
    candidates_.insert(candidates_.end(), byBlock[block].begin(), byBlock[block].end());
  }
}

TextMask TextMatcher::find(std::string_view line) const {
  TextMask found = 0;
  const size_t size = line.size();
  if (size < window_) return found;
  const char* bytes = line.data();
  size_t last = window_ - 1;  // the window's last byte
  while (last < size) {
    const unsigned block = blockEndingAt3(bytes + last - 3);
    const uint8_t shift = shift_[block];
    if (shift != 0) {
      last += shift;
      continue;
    }
    verify(line, last + 1 - window_, block, found);
    ++last;
  }
  return found;
}

// The first two bytes are compared on their own first: most candidates
// fail there.
void TextMatcher::verify(std::string_view line, size_t windowStart, unsigned block,
                         TextMask& found) const {
  const uint8_t* candidate = candidates_.data() + firstCandidate_[block];
  for (uint8_t n = candidateCount_[block]; n > 0; --n, ++candidate) {
    const size_t offset = windowOffset_[*candidate];
    if (offset > windowStart) continue;
    const std::string& text = texts_[*candidate];
    const char* start = line.data() + windowStart - offset;
    if (text.size() <= line.size() - (windowStart - offset) && start[0] == text[0] &&
        start[1] == text[1] && std::memcmp(start + 2, text.data() + 2, text.size() - 2) == 0)
      found |= TextMask{1} << *candidate;
  }
}

}  // namespace kestrel
