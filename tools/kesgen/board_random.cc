#include "tools/kesgen/board_random.h"

#include <numeric>
#include <utility>

namespace kestrel::bench {

// splitmix64: fast, and every 64-bit seed is a good one.
uint64_t BoardRandom::next() {
  state_ += 0x9e3779b97f4a7c15ULL;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// The modulo bias is below 2^-40 for every bound the generator uses.
uint64_t BoardRandom::below(uint64_t bound) { return bound == 0 ? 0 : next() % bound; }

size_t BoardRandom::pick(const std::vector<uint32_t>& weights) {
  const uint64_t total = std::accumulate(weights.begin(), weights.end(), uint64_t{0});
  uint64_t point = below(total);
  for (size_t i = 0; i < weights.size(); ++i) {
    if (point < weights[i]) return i;
    point -= weights[i];
  }
  return weights.size() - 1;
}

std::vector<uint32_t> shuffledIndices(uint32_t count, BoardRandom& random) {
  std::vector<uint32_t> order(count);
  std::iota(order.begin(), order.end(), 0u);
  for (size_t i = order.size(); i > 1; --i) {
    std::swap(order[i - 1], order[random.below(i)]);
  }
  return order;
}

}  // namespace kestrel::bench
