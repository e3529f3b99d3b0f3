#include "text/text_matcher.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kestrel {
namespace {

using text_scan::blockAt;
using text_scan::entryOf;
using text_scan::kBlock;
// Where the candidates of an entry start is a byte, 0 meaning none.
constexpr size_t kMaxCandidates = 255;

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

unsigned blockScore(const char* block) {
  unsigned score = 1;
  for (size_t i = 0; i < kBlock; ++i) score *= commonness(block[i]);
  return score;
}

// Every block of every text once for each text that holds it, as the
// block in the high word and the text's number in the low, in order: how
// many texts hold a block is the length of its run.
std::vector<uint64_t> blockHolders(const std::vector<std::string>& texts) {
  std::vector<uint64_t> holders;
  for (size_t k = 0; k < texts.size(); ++k)
    for (size_t offset = 0; offset + kBlock <= texts[k].size(); ++offset)
      holders.push_back(uint64_t{blockAt(texts[k].data() + offset)} << 32 | k);
  std::sort(holders.begin(), holders.end());
  holders.erase(std::unique(holders.begin(), holders.end()), holders.end());
  return holders;
}

size_t holdersOf(const std::vector<uint64_t>& holders, const char* block) {
  const uint64_t first = uint64_t{blockAt(block)} << 32;
  const auto from = std::lower_bound(holders.begin(), holders.end(), first);
  const auto to = std::lower_bound(from, holders.end(), first + (uint64_t{1} << 32));
  return static_cast<size_t>(to - from);
}

// What a block costs the scan as a text's candidate: a line holding any
// text that holds the block finds it, and then compares every candidate
// of that block, so a block of one text beats a rarer-looking one that
// several texts share.
size_t blockCost(const std::vector<uint64_t>& holders, const char* block) {
  const size_t count = holdersOf(holders, block);
  return blockScore(block) * count * count;
}

// Of the offsets first, first + stride, ... at which a block of text
// starts, the one whose block costs least.
size_t cheapestBlock(const std::vector<uint64_t>& holders, const std::string& text, size_t first,
                     size_t stride) {
  size_t best = first;
  size_t bestCost = blockCost(holders, text.data() + first);
  for (size_t offset = first + stride; offset + kBlock <= text.size(); offset += stride) {
    if (const size_t cost = blockCost(holders, text.data() + offset); cost < bestCost) {
      best = offset;
      bestCost = cost;
    }
  }
  return best;
}

}  // namespace

// The scan looks at the line's blocks of four bytes that start at 0,
// stride, 2 * stride, ... and at nothing else. A text of L bytes covers
// L - 3 >= stride starts of blocks in a row, so wherever it stands in the
// line, one of them is a start the scan looks at, and the text's offset
// there is the same modulo stride as the text's start is below a multiple
// of it. For each of the stride such classes a text has one candidate in
// the table, with the block of that class that costs the scan least;
// only where a block of the line is in the table are texts compared.
TextMatcher::TextMatcher(std::vector<std::string> texts) : texts_(std::move(texts)) {
  if (texts_.empty() || texts_.size() > kMaxTexts) std::abort();
  size_t shortest = texts_.front().size();
  for (const std::string& text : texts_) shortest = std::min(shortest, text.size());
  if (shortest < kBlock) std::abort();
  stride_ = std::max<size_t>(1, std::min(shortest + 1 - kBlock, kMaxCandidates / texts_.size()));

  // Each candidate with its entry of the table, gathered by entry.
  const std::vector<uint64_t> holders = blockHolders(texts_);
  std::vector<std::pair<unsigned, Candidate>> byEntry;
  for (size_t k = 0; k < texts_.size(); ++k) addCandidates(k, holders, byEntry);
  std::stable_sort(byEntry.begin(), byEntry.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  candidates_.emplace_back();
  for (size_t at = 0; at < byEntry.size();) {
    const unsigned entry = byEntry[at].first;
    firstOfEntry_[entry] = static_cast<uint8_t>(candidates_.size());
    for (; at < byEntry.size() && byEntry[at].first == entry; ++at)
      candidates_.push_back(byEntry[at].second);
    candidates_.back().lastOfEntry = true;
  }
}

void TextMatcher::addCandidates(size_t k, const std::vector<uint64_t>& holders,
                                std::vector<std::pair<unsigned, Candidate>>& byEntry) const {
  const std::string& text = texts_[k];
  for (size_t first = 0; first < stride_; ++first) {
    const size_t offset = cheapestBlock(holders, text, first, stride_);
    const uint32_t block = blockAt(text.data() + offset);
    byEntry.push_back({entryOf(block),
                       {block, static_cast<uint32_t>(offset), text.data(), text.size(),
                        TextMask{1} << k, false}});
  }
}

}  // namespace kestrel
