#include "common/host_user_record.h"

#include <cstring>

namespace kestrel {
namespace {

// About 320 KB a read: large reads keep a million-user scan near the
// speed of copying the file.
constexpr size_t kRecordsPerRead = 1024;

}  // namespace

HostUserReader::HostUserReader(ByteSource& source)
    : source_(source), buffer_(kRecordsPerRead * kHostUserRecordSize) {}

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
