/*
 * Hands out a string piece by piece; position_ never passes the end, so later reads return 0.
 */
#include "common/byte_source.h"

#include <algorithm>
#include <cstring>

namespace kestrel {

size_t StringSource::read(char* buffer, size_t size) {
  const size_t n = std::min(size, bytes_.size() - position_);
  std::memcpy(buffer, bytes_.data() + position_, n);
  position_ += n;
  return n;
}

}  // namespace kestrel
