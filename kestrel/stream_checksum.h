// The checksum of the files that are read in a stream and may be tens of
// megabytes (the pass state, the uploads rows, the downloads bulletin's
// forms as kestrel.bul records them): four lanes of
// eight bytes a step, so that a night's check of the rows costs little
// beside reading them. Taken in the host's byte order: a file moved to a
// host of the other order reads as damaged. A checksum can be taken in
// any number of pieces, and carried on after value() was asked.
#ifndef KESTREL_KESTREL_STREAM_CHECKSUM_H_
#define KESTREL_KESTREL_STREAM_CHECKSUM_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrel {

class StreamChecksum {
 public:
  void add(std::string_view bytes);
  // The checksum of every byte added so far.
  uint64_t value() const;
  uint64_t size() const { return size_; }

 private:
  static constexpr size_t kLanes = 4;
  static constexpr size_t kBlock = kLanes * 8;
  void addBlock(const char* block);
  uint64_t lanes_[kLanes] = {0x9E3779B185EBCA87ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull,
                             0x85EBCA77C2B2AE63ull};
  char held_[kBlock] = {};
  size_t heldSize_ = 0;
  uint64_t size_ = 0;
};

}  // namespace kestrel

#endif
