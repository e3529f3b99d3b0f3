/*
 * Computes the checks that guard the frames and turns numbers and texts into the file's bytes and
 * back. FrameWriter appends to the caller's string. FrameReader moves an offset through a view and
 * stays failed after one bad read, so a caller can read several values and ask ok() once.
 */
#include "history/run_record_frames.h"

namespace kestrel {
namespace {

constexpr uint64_t kMultiplier = 0x9e3779b97f4a7c15ull;

uint64_t littleEndianWord(const char* at) {
  uint64_t word = 0;
  for (int i = 0; i < 8; ++i) word |= uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
  return word;
}

uint64_t mixed(uint64_t hash, uint64_t word) {
  hash ^= word * kMultiplier;
  hash = (hash << 29) | (hash >> 35);
  return hash * 0xbf58476d1ce4e5b9ull;
}

}  // namespace

uint64_t frameCheck(std::string_view bytes) {
  // The length goes in first, so inputs that differ only in trailing zero bytes do not share the
  // same steps.
  uint64_t hash = mixed(0x6b657368, bytes.size());
  size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) hash = mixed(hash, littleEndianWord(bytes.data() + at));
  uint64_t tail = 0;
  for (size_t i = at; i < bytes.size(); ++i)
    tail |= uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * (i - at));
  hash = mixed(hash, tail);
  return hash ^ (hash >> 31);
}

uint64_t frameChain(uint64_t chain, uint64_t check) { return mixed(chain, check); }

void FrameWriter::fixed(uint64_t value, int bytes) {
  char little[8];
  for (int i = 0; i < bytes; ++i) little[i] = static_cast<char>((value >> (8 * i)) & 0xff);
  out_.append(little, static_cast<size_t>(bytes));
}

void FrameWriter::text(std::string_view value) {
  char length[10];
  size_t used = 0;
  uint64_t size = value.size();
  // Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes 0xac 0x02.
  for (; size >= 0x80; size >>= 7) length[used++] = static_cast<char>((size & 0x7f) | 0x80);
  length[used++] = static_cast<char>(size);
  out_.append(length, used);
  out_.append(value);
}

bool FrameReader::has(size_t bytes) {
  // Subtracting avoids the overflow that at_ + bytes could have with a huge length; at_ never
  // passes the size.
  if (!ok_ || in_.size() - at_ < bytes) ok_ = false;
  return ok_;
}

uint64_t FrameReader::fixed(int bytes) {
  if (!has(static_cast<size_t>(bytes))) return 0;
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= uint64_t{static_cast<unsigned char>(in_[at_++])} << (8 * i);
  return value;
}

std::string_view FrameReader::text() {
  uint64_t size = 0;
  for (int shift = 0;; shift += 7) {
    const uint8_t byte = u8();
    // Nine length bytes at most, 63 bits; a tenth fails the reader.
    if (!ok_ || shift > 56) {
      ok_ = false;
      return {};
    }
    size |= uint64_t{byte & 0x7fu} << shift;
    if ((byte & 0x80) == 0) break;
  }
  if (!has(size)) return {};
  const std::string_view value = in_.substr(at_, size);
  at_ += size;
  return value;
}

}  // namespace kestrel
