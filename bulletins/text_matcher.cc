#include "bulletins/text_matcher.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kestrel {
namespace {

constexpr size_t kBlock = 3;

// The three bytes from bytes on, hashed to 16 bits. Blocks that share a
// hash only make the scan move on more carefully, never miss a text.
unsigned blockAt(const char* bytes) {
  const uint32_t block = static_cast<uint32_t>(static_cast<unsigned char>(bytes[0])) |
                         static_cast<uint32_t>(static_cast<unsigned char>(bytes[1])) << 8 |
                         static_cast<uint32_t>(static_cast<unsigned char>(bytes[2])) << 16;
  return (block * 2654435761u) >> 16;
}

}  // namespace

// The scan slides a window as long as the shortest text over the line and
// looks only at the window's last three bytes: when no text has that block
// among its first window-many bytes, no text can start in the window, and
// the window moves on by as much as the block allows (the idea of the
// Wu-Manber search). Only where some text's first window ends on the block
// are the texts compared in full.
TextMatcher::TextMatcher(std::vector<std::string> texts) : texts_(std::move(texts)) {
  if (texts_.empty() || texts_.size() > kMaxTexts) std::abort();
  window_ = texts_.front().size();
  for (const std::string& text : texts_) window_ = std::min(window_, text.size());
  if (window_ < kBlock) std::abort();

  shift_.fill(static_cast<uint8_t>(std::min<size_t>(window_ - kBlock + 1, 255)));
  std::vector<std::vector<uint8_t>> byBlock(65536);
  for (size_t k = 0; k < texts_.size(); ++k) {
    const char* text = texts_[k].data();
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
    const unsigned block = blockAt(bytes + last + 1 - kBlock);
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
  const char* start = line.data() + windowStart;
  const size_t room = line.size() - windowStart;
  for (uint8_t n = candidateCount_[block]; n > 0; --n, ++candidate) {
    const std::string& text = texts_[*candidate];
    if (text.size() <= room && start[0] == text[0] && start[1] == text[1] &&
        std::memcmp(start + 2, text.data() + 2, text.size() - 2) == 0)
      found |= TextMask{1} << *candidate;
  }
}

}  // namespace kestrel
