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

#include <array>
#include <cstddef>
#include <cstdint>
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
