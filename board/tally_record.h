// The download tally file: TallyRecords written back to back, with no
// header and no trailer.
//
// One record is 15 bytes:
//   offset 0, 13 bytes: fileName, the name as taken from the download
//                        line, ended by a zero byte when shorter than 13;
//                        a 13-character name fills the field with no zero.
//                        Bytes after the zero carry no meaning.
//   offset 13, 2 bytes:  count, 16-bit signed, little-endian.
// A trailing partial record (a damaged file) is ignored by every reader.
#ifndef KESTREL_BOARD_TALLY_RECORD_H_
#define KESTREL_BOARD_TALLY_RECORD_H_

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

struct TallyRecord {
  static constexpr size_t kSize = 15;
  static constexpr size_t kNameSize = 13;
  static constexpr int16_t kMaxCount = 32767;

  // The field exactly as stored, bytes after the zero included, so that a
  // record read and written again keeps every byte.
  std::array<char, kNameSize> fileName{};
  int16_t count = 0;

  // A record for name (cut to 13 bytes), the rest of the field zero.
  static TallyRecord named(std::string_view name, int16_t count);
  // The name: the field up to its first zero byte, all 13 bytes without one.
  std::string_view name() const;
  // One more download; the count stops at kMaxCount instead of wrapping.
  void addDownload();
};

// A name's field (the name cut to 13 bytes, zero bytes after it) held as
// two words, so that a name is compared and hashed in two steps: head is
// the field's bytes 0-7, tail its bytes 8-12 and three zero bytes, each in
// the host's byte order.
struct TallyNameField {
  uint64_t head = 0;
  uint64_t tail = 0;

  bool operator==(const TallyNameField&) const = default;

  static TallyNameField of(std::string_view name) {
    std::array<char, 16> bytes{};
    std::memcpy(bytes.data(), name.data(), std::min(name.size(), TallyRecord::kNameSize));
    return words(bytes.data());
  }
  // The same for a name of at most 13 bytes that at least 16 readable
  // bytes start with (a name read in its line): two loads, the bytes after
  // the name masked away, in place of a copy of a name's length.
  static TallyNameField inPlace(std::string_view name) {
    if constexpr (std::endian::native != std::endian::little) return of(name);
    TallyNameField field = words(name.data());
    const size_t length = name.size();
    field.head &= lowBytes(std::min<size_t>(length, 8));
    field.tail &= lowBytes(length > 8 ? length - 8 : 0);
    return field;
  }
  std::array<char, TallyRecord::kNameSize> bytes() const {
    std::array<char, TallyRecord::kNameSize> field;
    std::memcpy(field.data(), &head, 8);
    std::memcpy(field.data() + 8, &tail, TallyRecord::kNameSize - 8);
    return field;
  }

 private:
  static TallyNameField words(const char* at) {
    TallyNameField field;
    std::memcpy(&field.head, at, 8);
    std::memcpy(&field.tail, at + 8, 8);
    return field;
  }
  static uint64_t lowBytes(size_t n) {
    return n >= 8 ? ~uint64_t{0} : (uint64_t{1} << (n * 8)) - 1;
  }
};

// Decodes the 15 bytes at bytes.
TallyRecord decodeTallyRecord(const char* bytes);
// Appends the 15 bytes of record to out.
void encodeTallyRecord(const TallyRecord& record, std::string& out);

// Every whole record of a tally file's bytes, in file order.
std::vector<TallyRecord> decodeTallyRecords(std::string_view bytes);
std::string encodeTallyRecords(const std::vector<TallyRecord>& records);

// The bytes are a tally in the form kesorder gives it: whole records, each
// with a name and zero bytes after it, the names in ascending byte order
// and none twice. Sorting such a tally changes no byte of it.
bool isInSortedForm(std::string_view bytes);

}  // namespace kestrel

#endif
