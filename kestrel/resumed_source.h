// The caller log read on from a place within it: where a run over the
// same log grown starts its pass.
#ifndef KESTREL_KESTREL_RESUMED_SOURCE_H_
#define KESTREL_KESTREL_RESUMED_SOURCE_H_

#include <cstdint>

#include "platform/byte_source.h"

namespace kestrel {

// Gives the bytes of log from start on; a failed read of log is its own.
class ResumedSource : public ByteSource {
 public:
  ResumedSource(ByteSource& log, uint64_t start) : log_(log), next_(start) {}
  size_t read(char* buffer, size_t size) override {
    const size_t got = readAt(next_, buffer, size);
    next_ += got;
    return got;
  }
  size_t readAt(uint64_t offset, char* buffer, size_t size) override {
    const size_t got = log_.readAt(offset, buffer, size);
    if (log_.failed()) setFailed(log_.failureReason());
    return got;
  }
  uint64_t size() override { return log_.size(); }

 private:
  ByteSource& log_;
  uint64_t next_;
};

}  // namespace kestrel

#endif
