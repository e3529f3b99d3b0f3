// Where readers take their bytes from: an open file or, in tests, a string.
#ifndef KESTREL_COMMON_BYTE_SOURCE_H_
#define KESTREL_COMMON_BYTE_SOURCE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrel {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Copies up to size bytes into buffer and returns how many. 0 means the
  // end of the data; a read error is reported as the end too.
  virtual size_t read(char* buffer, size_t size) = 0;
};

class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes) : bytes_(std::move(bytes)) {}
  size_t read(char* buffer, size_t size) override;

 private:
  std::string bytes_;
  size_t position_ = 0;
};

}  // namespace kestrel

#endif
