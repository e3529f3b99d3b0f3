// Where readers take their bytes from: an open file or, in tests, a string.
#ifndef KESTREL_PLATFORM_BYTE_SOURCE_H_
#define KESTREL_PLATFORM_BYTE_SOURCE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrel {

// Which file is open: its device and inode, as the system numbers them.
struct FileNumbers {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileNumbers&) const = default;
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Copies up to size bytes into buffer and returns how many. 0 means the
  // end of the data, or a failed read: failed() tells the two apart.
  virtual size_t read(char* buffer, size_t size) = 0;
  // Copies up to size bytes from offset on, without moving the position
  // of read(); fewer where the data ends. A failure sets failed().
  virtual size_t readAt(uint64_t offset, char* buffer, size_t size) = 0;
  // The length of the data now.
  virtual uint64_t size() = 0;
  // The file the data is read from; none for data that is no file.
  virtual std::optional<FileNumbers> fileNumbers() { return std::nullopt; }
  // A read failed: what was read is not the whole data.
  bool failed() const { return failed_; }
  // The system's text for the first failed read; empty when not known.
  const std::string& failureReason() const { return failureReason_; }

 protected:
  void setFailed(std::string reason = {}) {
    if (!failed_) failureReason_ = std::move(reason);
    failed_ = true;
  }

 private:
  bool failed_ = false;
  std::string failureReason_;
};

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  size_t read(char* buffer, size_t size) override;
  size_t readAt(uint64_t offset, char* buffer, size_t size) override;
  uint64_t size() override { return bytes_.size(); }

 private:
  std::string bytes_;
  size_t position_ = 0;
};

// What is left of source, read to its end: one allocation of its size
// and one copy, also for a source of many megabytes; one that grows
// meanwhile is read on. A failed read ends it early: source.failed()
// then tells.
std::string readToEnd(ByteSource& source);

// A source that gives the first failAfter bytes of bytes, then fails:
// for the tests of every reader's answer to a failed read.
class FailingSource : public ByteSource {
 public:
  FailingSource(std::string bytes, size_t failAfter)
      : bytes_(std::move(bytes)), failAfter_(failAfter) {}
  size_t read(char* buffer, size_t size) override;
  size_t readAt(uint64_t offset, char* buffer, size_t size) override;
  uint64_t size() override { return bytes_.size(); }

 private:
  std::string bytes_;
  size_t failAfter_;
  size_t position_ = 0;
};

}  // namespace kestrel

#endif
