// The checksum of the files that the tally's commit and the resume
// position compare: FNV-1a, 64 bits. Together with a size, two different
// contents that a board could hold are told apart with certainty for all
// practical purposes.
#ifndef KESTREL_KESTREL_CHECKSUM_H_
#define KESTREL_KESTREL_CHECKSUM_H_

#include <cstdint>
#include <string_view>

namespace kestrel {

inline uint64_t checksum(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

}  // namespace kestrel

#endif
