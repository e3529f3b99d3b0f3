// The generator's source of chance: a small fixed algorithm, so that one
// seed gives the same board on every machine and with every library (the
// standard distributions are free to differ between implementations).
#ifndef KESTREL_TOOLS_KESGEN_BOARD_RANDOM_H_
#define KESTREL_TOOLS_KESGEN_BOARD_RANDOM_H_

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrel::bench {

class BoardRandom {
 public:
  explicit BoardRandom(uint64_t seed) : state_(seed) {}

  uint64_t next();
  // A number in [0, bound); 0 when bound is 0.
  uint64_t below(uint64_t bound);
  // True with the chance perMille / 1000.
  bool chance(uint64_t perMille) { return below(1000) < perMille; }
  // An index into weights, each chosen in proportion to its weight.
  size_t pick(const std::vector<uint32_t>& weights);

 private:
  uint64_t state_;
};

// 0 .. count-1 in an order fixed by random.
std::vector<uint32_t> shuffledIndices(uint32_t count, BoardRandom& random);

}  // namespace kestrel::bench

#endif
