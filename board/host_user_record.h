// The host's user file: a plain sequence of 315-byte records with no
// header, one user each; its reader and its writer. Five fields are read,
// each a length-prefixed string: a count byte, read as a signed 8-bit
// number, then the characters (code page 437) with no terminator.
//
//   offset  field        characters kept at most
//      0    userName     30
//     31    callingFrom  31
//     77    lastCall     14   MM-DD-YY HH:MM, 24-hour clock
//     92    phoneNumber  13   NNN-NNN-NNNN
//    143    firstCall     9   MM-DD-YY
//
// Every other byte belongs to the host and is never looked at.
#ifndef KESTREL_BOARD_HOST_USER_RECORD_H_
#define KESTREL_BOARD_HOST_USER_RECORD_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_source.h"

namespace kestrel {

constexpr size_t kHostUserRecordSize = 315;

// A field of the record: the offset of its count byte and the number of
// characters a reader keeps of it.
struct HostUserField {
  size_t offset;
  size_t limit;
};

inline constexpr HostUserField kUserNameField{0, 30};
inline constexpr HostUserField kCallingFromField{31, 31};
inline constexpr HostUserField kLastCallField{77, 14};
inline constexpr HostUserField kPhoneNumberField{92, 13};
inline constexpr HostUserField kFirstCallField{143, 9};

constexpr size_t kUserNameLimit = kUserNameField.limit;
constexpr size_t kCallingFromLimit = kCallingFromField.limit;
constexpr size_t kLastCallLimit = kLastCallField.limit;
constexpr size_t kPhoneNumberLimit = kPhoneNumberField.limit;
constexpr size_t kFirstCallLimit = kFirstCallField.limit;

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

inline std::string_view lengthPrefixedField(const char* record, HostUserField field) {
  return lengthPrefixedField(record, field.offset, field.limit);
}

// One record of the user file, viewed in place. The fields stay valid
// until the reader that gave the record reads again.
class HostUserRecord {
 public:
  HostUserRecord() = default;
  explicit HostUserRecord(const char* bytes) : bytes_(bytes) {}

  std::string_view userName() const { return lengthPrefixedField(bytes_, kUserNameField); }
  std::string_view callingFrom() const { return lengthPrefixedField(bytes_, kCallingFromField); }
  std::string_view lastCall() const { return lengthPrefixedField(bytes_, kLastCallField); }
  std::string_view phoneNumber() const { return lengthPrefixedField(bytes_, kPhoneNumberField); }
  std::string_view firstCall() const { return lengthPrefixedField(bytes_, kFirstCallField); }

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

// The five fields of a record to be written, as plain text.
struct HostUserFields {
  std::string userName;
  std::string callingFrom;
  std::string lastCall;
  std::string phoneNumber;
  std::string firstCall;
};

// One record of kHostUserRecordSize bytes: each field's length as its
// count byte, then its characters. A field is cut to its room, the bytes
// up to the next field's count byte (more than a reader keeps: a host may
// store a longer value than is read), and to 127, the largest count a
// signed count byte holds. Every other byte is filler.
std::string encodeHostUserRecord(const HostUserFields& fields, char filler = '\0');

}  // namespace kestrel

#endif
