/*
 * Checks that a checksum does not depend on how its bytes are cut into pieces, and that inputs
 * differing in length or in one bit get different values. Both tests use checksumOf, which takes
 * its bytes in one add.
 */
#include "kestrel/stream_checksum.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kestrel {
namespace {

uint64_t checksumOf(std::string_view bytes) {
  StreamChecksum checksum;
  checksum.add(bytes);
  return checksum.value();
}

TEST(StreamChecksum, TakenInPiecesIsTakenWhole) {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 7);
  // Sizes just under, at and just over the 32-byte block; the 300 bytes end 12 past the ninth
  // block.
  for (const size_t piece :
       {size_t{1}, size_t{5}, size_t{31}, size_t{32}, size_t{33}, size_t{100}}) {
    StreamChecksum checksum;
    for (size_t at = 0; at < bytes.size(); at += piece) {
      checksum.add(std::string_view(bytes).substr(at, piece));
      // Asking on the way changes nothing of what follows.
      EXPECT_EQ(checksum.value(), checksumOf(std::string_view(bytes).substr(0, checksum.size())));
    }
    EXPECT_EQ(checksum.value(), checksumOf(bytes)) << piece;
  }
}

TEST(StreamChecksum, TellsApartLengthsAndBytes) {
  std::set<uint64_t> seen;
  // 70 bytes are two blocks and 6 held, so the changed bits below reach both the lanes and the
  // padded rest.
  std::string bytes(70, '\0');
  // Zero bytes of every length, and one changed bit at every place.
  for (size_t size = 0; size <= bytes.size(); ++size)
    EXPECT_TRUE(seen.insert(checksumOf(std::string_view(bytes).substr(0, size))).second) << size;
  for (size_t at = 0; at < bytes.size(); ++at) {
    std::string changed = bytes;
    changed[at] ^= 1;
    EXPECT_TRUE(seen.insert(checksumOf(changed)).second) << at;
  }
}

}  // namespace
}  // namespace kestrel
