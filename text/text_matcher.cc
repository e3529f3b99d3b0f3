#include "text/text_matcher.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrel {
namespace {

constexpr size_t kBlock = 4;
// Where the candidates of an entry start is a byte, 0 meaning none.
constexpr size_t kMaxCandidates = 255;

uint32_t blockAt(const char* bytes) {
  uint32_t block;
  std::memcpy(&block, bytes, sizeof block);
  return block;
}

// A block hashed to kHashBits bits. Blocks that share a hash only cost a
// comparison, never hide a text.
unsigned entryOf(uint32_t block) { return (block * 2654435761u) >> (32 - TextMatcher::kHashBits); }

template <typename Word>
Word wordAt(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

#if defined(__SSE2__)
bool same16(const char* a, const char* b) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
  const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(x, y)) == 0xFFFF;
}
#endif

// Whether the size bytes at a and at b are the same, size at least
// kBlock: a few word loads in place of a call to memcmp, the first of
// which tells most candidates apart.
bool sameBytes(const char* a, const char* b, size_t size) {
#if defined(__SSE2__)
  if (size >= 16) {
    for (size_t at = 0; at + 16 < size; at += 16)
      if (!same16(a + at, b + at)) return false;
    return same16(a + size - 16, b + size - 16);
  }
#endif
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

// The blocks' lookups do not wait for each other, so the processor runs
// several of them at once.
TextMask TextMatcher::find(std::string_view line) const {
  TextMask found = 0;
  const char* bytes = line.data();
  for (size_t at = 0; at + kBlock <= line.size(); at += stride_) {
    const uint32_t block = blockAt(bytes + at);
    if (const unsigned first = firstOfEntry_[entryOf(block)]; first != 0)
      found |= verify(line, at, block, first);
  }
  return found;
}

// Inline in find(), its one caller: most lines have a block in the table.
[[gnu::always_inline]] inline TextMask TextMatcher::verify(std::string_view line, size_t at,
                                                           uint32_t block, unsigned first) const {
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
