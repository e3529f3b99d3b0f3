// The host's user file: a plain sequence of 315-byte records with no
// header, one user each. Five fields are read, each a length-prefixed
// string: a count byte, read as a signed 8-bit number, then the
// characters (code page 437) with no terminator.
//
//   offset  field        characters kept at most
//      0    userName     30
//     31    callingFrom  31
//     77    lastCall     14   MM-DD-YY HH:MM, 24-hour clock
//     92    phoneNumber  13   NNN-NNN-NNNN
//    143    firstCall     9   MM-DD-YY
//
// Every other byte belongs to the host and is never looked at.
#ifndef KESTREL_COMMON_HOST_USER_RECORD_H_
#define KESTREL_COMMON_HOST_USER_RECORD_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "common/byte_source.h"

namespace kestrel {

constexpr size_t kHostUserRecordSize = 315;

constexpr size_t kUserNameLimit = 30;
constexpr size_t kCallingFromLimit = 31;
constexpr size_t kLastCallLimit = 14;
constexpr size_t kPhoneNumberLimit = 13;
constexpr size_t kFirstCallLimit = 9;

// The value of the length-prefixed string whose count byte is at offset
// of record (kHostUserRecordSize bytes). A count of 0 or a count byte of
// 128 to 255 (negative) gives an empty value; a larger count than limit
// is cut to limit. The value is a terminated string: it also ends at its
// first zero byte.
inline std::string_view lengthPrefixedField(const char* record, size_t offset, size_t limit) {
  const auto count = static_cast<signed char>(record[offset]);
  if (count <= 0) return {};
  const char* characters = record + offset + 1;
  const size_t most = static_cast<size_t>(count) < limit ? static_cast<size_t>(count) : limit;
  size_t length = 0;
  while (length < most && characters[length] != '\0') ++length;
  return {characters, length};
}

// One record of the user file, viewed in place. The fields stay valid
// until the reader that gave the record reads again.
class HostUserRecord {
 public:
  HostUserRecord() = default;
  explicit HostUserRecord(const char* bytes) : bytes_(bytes) {}

  std::string_view userName() const { return lengthPrefixedField(bytes_, 0, kUserNameLimit); }
  std::string_view callingFrom() const {
    return lengthPrefixedField(bytes_, 31, kCallingFromLimit);
  }
  std::string_view lastCall() const { return lengthPrefixedField(bytes_, 77, kLastCallLimit); }
  std::string_view phoneNumber() const {
    return lengthPrefixedField(bytes_, 92, kPhoneNumberLimit);
  }
  std::string_view firstCall() const { return lengthPrefixedField(bytes_, 143, kFirstCallLimit); }

 private:
  const char* bytes_ = nullptr;
};

// Reads the user file front to back in one pass, many records per read,
// and hands out one record at a time. A last part shorter than a record
// still counts as one, its missing bytes reading as zeros. A failed read
// ends the records; failed() then tells it from the file's end.
class HostUserReader {
 public:
  explicit HostUserReader(ByteSource& source);

  // The next record in file order; false at the end of the file.
  bool next(HostUserRecord& record);
  bool failed() const { return source_.failed(); }

 private:
  void refill();

  ByteSource& source_;
  std::vector<char> buffer_;
  size_t position_ = 0;
  size_t end_ = 0;
  bool sourceDone_ = false;
};

}  // namespace kestrel

#endif
