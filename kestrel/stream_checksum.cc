/*
 * Cuts the added bytes into 32-byte blocks and mixes the four words of each into four lanes. Bytes
 * short of a block are held for the next add. value() folds the lanes and a zero-padded copy of
 * the held bytes into one hash and changes no state.
 */
#include "kestrel/stream_checksum.h"

#include <algorithm>
#include <cstring>

namespace kestrel {
namespace {

constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull;
constexpr uint64_t kPrime2 = 0xC2B2AE3D27D4EB4Full;

// bits must be 1 to 63: with 0 the right shift would be by 64, which is undefined.
uint64_t rotateLeft(uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

uint64_t mixIn(uint64_t lane, uint64_t word) {
  return rotateLeft(lane + word * kPrime2, 31) * kPrime1;
}

uint64_t wordAt(const char* bytes) {
  uint64_t word;
  std::memcpy(&word, bytes, sizeof(word));
  return word;
}

uint64_t avalanche(uint64_t hash) {
  hash = (hash ^ (hash >> 30)) * 0xBF58476D1CE4E5B9ull;
  hash = (hash ^ (hash >> 27)) * 0x94D049BB133111EBull;
  return hash ^ (hash >> 31);
}

}  // namespace

void StreamChecksum::addBlock(const char* block) {
  for (size_t lane = 0; lane < kLanes; ++lane)
    lanes_[lane] = mixIn(lanes_[lane], wordAt(block + lane * 8));
}

void StreamChecksum::add(std::string_view bytes) {
  size_ += bytes.size();
  // With 5 bytes held and 30 added, 27 fill the block and the last 3 are held.
  if (heldSize_ > 0) {
    const size_t take = std::min(bytes.size(), kBlock - heldSize_);
    std::memcpy(held_ + heldSize_, bytes.data(), take);
    heldSize_ += take;
    bytes.remove_prefix(take);
    // Going on would set heldSize_ to 0 below and lose the held bytes.
    if (heldSize_ < kBlock) return;
    addBlock(held_);
    heldSize_ = 0;
  }
  for (; bytes.size() >= kBlock; bytes.remove_prefix(kBlock)) addBlock(bytes.data());
  std::memcpy(held_, bytes.data(), bytes.size());
  heldSize_ = bytes.size();
}

uint64_t StreamChecksum::value() const {
  // Starting from the size tells zero bytes at the end from the padding.
  uint64_t hash = size_;
  for (size_t lane = 0; lane < kLanes; ++lane) hash = mixIn(hash, lanes_[lane]);
  char rest[kBlock] = {};
  std::memcpy(rest, held_, heldSize_);
  for (size_t at = 0; at < heldSize_; at += 8) hash = mixIn(hash, wordAt(rest + at));
  return avalanche(hash);
}

}  // namespace kestrel
