#include "platform/byte_source.h"

#include <algorithm>
#include <cstring>

namespace kestrel {
namespace {

size_t copyFrom(std::string_view bytes, uint64_t offset, char* buffer, size_t size) {
  // A read of nothing may come with no buffer at all, which memcpy must
  // not be given even for 0 bytes.
  if (size == 0 || offset >= bytes.size()) return 0;
  const size_t n = std::min<size_t>(size, bytes.size() - offset);
  std::memcpy(buffer, bytes.data() + offset, n);
  return n;
}

}  // namespace

std::string readToEnd(ByteSource& source) {
  std::string bytes;
  constexpr size_t kBlock = 1 << 16;
  // The size and a byte more, for the read that finds the end.
  bytes.reserve(static_cast<size_t>(source.size()) + 1);
  for (;;) {
    if (bytes.capacity() == bytes.size()) bytes.reserve(bytes.size() + kBlock);
    const size_t had = bytes.size();
    bytes.resize(bytes.capacity());
    const size_t got = source.read(bytes.data() + had, bytes.size() - had);
    bytes.resize(had + got);
    if (got == 0) return bytes;
  }
}

size_t StringSource::read(char* buffer, size_t size) {
  const size_t n = copyFrom(bytes_, position_, buffer, size);
  position_ += n;
  return n;
}

size_t StringSource::readAt(uint64_t offset, char* buffer, size_t size) {
  return copyFrom(bytes_, offset, buffer, size);
}

size_t FailingSource::read(char* buffer, size_t size) {
  if (position_ >= failAfter_) {
    setFailed();
    return 0;
  }
  const size_t n =
      copyFrom(std::string_view(bytes_).substr(0, failAfter_), position_, buffer, size);
  position_ += n;
  return n;
}

size_t FailingSource::readAt(uint64_t offset, char* buffer, size_t size) {
  if (offset + size > failAfter_) {
    setFailed();
    return 0;
  }
  return copyFrom(bytes_, offset, buffer, size);
}

}  // namespace kestrel
