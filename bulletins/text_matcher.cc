#include "bulletins/text_matcher.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kestrel {
namespace {

unsigned pairAt(const char* bytes) {
  return static_cast<unsigned>(static_cast<unsigned char>(bytes[0])) << 8 |
         static_cast<unsigned char>(bytes[1]);
}

}  // namespace

// The scan slides a window as long as the shortest text over the line and
// looks only at the window's last two bytes: when no text has that pair
// among its first window-many bytes, no text can start in the window, and
// the window moves on by as much as the pair allows (the idea of the
// Wu-Manber search). Only where some text's first window ends on the pair
// are the texts compared in full.
TextMatcher::TextMatcher(std::vector<std::string> texts) : texts_(std::move(texts)) {
  if (texts_.empty() || texts_.size() > kMaxTexts) std::abort();
  window_ = texts_.front().size();
  for (const std::string& text : texts_) window_ = std::min(window_, text.size());
  if (window_ < 2) std::abort();

  shift_.fill(static_cast<uint8_t>(std::min<size_t>(window_ - 1, 255)));
  std::vector<std::vector<uint8_t>> byPair(65536);
  for (size_t k = 0; k < texts_.size(); ++k) {
    const char* text = texts_[k].data();
    for (size_t end = 1; end < window_; ++end) {
      uint8_t& shift = shift_[pairAt(text + end - 1)];
      shift = static_cast<uint8_t>(std::min<size_t>(shift, window_ - 1 - end));
    }
    byPair[pairAt(text + window_ - 2)].push_back(static_cast<uint8_t>(k));
  }
  for (unsigned pair = 0; pair < byPair.size(); ++pair) {
    if (byPair[pair].empty()) continue;
    firstCandidate_[pair] = static_cast<uint16_t>(candidates_.size());
    candidateCount_[pair] = static_cast<uint8_t>(byPair[pair].size());
    candidates_.insert(candidates_.end(), byPair[pair].begin(), byPair[pair].end());
  }
}

TextMask TextMatcher::find(std::string_view line) const {
  TextMask found = 0;
  const size_t size = line.size();
  if (size < window_) return found;
  const char* bytes = line.data();
  size_t last = window_ - 1;  // the window's last byte
  while (last < size) {
    const unsigned pair = pairAt(bytes + last - 1);
    const uint8_t shift = shift_[pair];
    if (shift != 0) {
      last += shift;
      continue;
    }
    verify(line, last + 1 - window_, pair, found);
    ++last;
  }
  return found;
}

void TextMatcher::verify(std::string_view line, size_t windowStart, unsigned pair,
                         TextMask& found) const {
  const uint8_t* candidate = candidates_.data() + firstCandidate_[pair];
  for (uint8_t n = candidateCount_[pair]; n > 0; --n, ++candidate) {
    const std::string& text = texts_[*candidate];
    if (windowStart + text.size() <= line.size() &&
        std::memcmp(line.data() + windowStart, text.data(), text.size()) == 0)
      found |= TextMask{1} << *candidate;
  }
}

}  // namespace kestrel
