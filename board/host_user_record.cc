#include "board/host_user_record.h"

#include <algorithm>
#include <cstring>

namespace kestrel {
namespace {

// About 320 KB a read: large reads keep a million-user scan near the
// speed of copying the file.
constexpr size_t kRecordsPerRead = 1024;

// The largest count a count byte holds: the reader takes it as signed.
constexpr size_t kLongestCount = 127;

// The field in the record, cut to the room before nextOffset and to the
// longest count.
void putField(std::string& record, HostUserField field, size_t nextOffset, std::string_view value) {
  const size_t length = std::min({value.size(), nextOffset - field.offset - 1, kLongestCount});
  record[field.offset] = static_cast<char>(length);
  record.replace(field.offset + 1, length, value.substr(0, length));
}

}  // namespace

HostUserReader::HostUserReader(ByteSource& source)
    : source_(source), buffer_(kRecordsPerRead * kHostUserRecordSize) {}

std::string encodeHostUserRecord(const HostUserFields& fields, char filler) {
  std::string record(kHostUserRecordSize, filler);
  putField(record, kUserNameField, kCallingFromField.offset, fields.userName);
  putField(record, kCallingFromField, kLastCallField.offset, fields.callingFrom);
  putField(record, kLastCallField, kPhoneNumberField.offset, fields.lastCall);
  putField(record, kPhoneNumberField, kFirstCallField.offset, fields.phoneNumber);
  putField(record, kFirstCallField, kHostUserRecordSize, fields.firstCall);
  return record;
}

bool HostUserReader::next(HostUserRecord& record) {
  if (position_ == end_) refill();
  if (position_ == end_) return false;
  record = HostUserRecord(buffer_.data() + position_);
  position_ += kHostUserRecordSize;
  return true;
}

void HostUserReader::refill() {
  position_ = 0;
  end_ = 0;
  // A read may give less than asked for without the file having ended
  // (a pipe, a signal): keep reading until the buffer is full, so that
  // only the file's end can leave a short record.
  while (!sourceDone_ && end_ < buffer_.size()) {
    const size_t got = source_.read(buffer_.data() + end_, buffer_.size() - end_);
    if (got == 0) sourceDone_ = true;
    end_ += got;
  }
  // A failed read gives no record at all, not a short one: the caller
  // stops with the read failure.
  if (source_.failed()) end_ = 0;
  const size_t partial = end_ % kHostUserRecordSize;
  if (partial != 0) {
    const size_t missing = kHostUserRecordSize - partial;
    std::memset(buffer_.data() + end_, 0, missing);
    end_ += missing;
  }
}

}  // namespace kestrel
