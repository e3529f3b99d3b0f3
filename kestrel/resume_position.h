// The resume position "kestrel.pos": where the last run's caller-log pass
// ended, so that a later run over the same log, grown or not, takes the
// download lines after that place whatever caller numbers they carry.
//
// The file is one text line: a version word, the byte offset at which the
// pass ended, the log's size then, and the checksums (hexadecimal) of the
// log's first 4 KiB and of the 4 KiB before the offset, each of what
// there is when the log is shorter. "kestrel.dat" stays as it always was;
// the position is an addition beside it, committed with it.
#ifndef KESTREL_KESTREL_RESUME_POSITION_H_
#define KESTREL_KESTREL_RESUME_POSITION_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/byte_source.h"

namespace kestrel {

struct ResumePosition {
  uint64_t offset = 0;
  uint64_t logSize = 0;
  uint64_t headChecksum = 0;
  uint64_t tailChecksum = 0;
  bool operator==(const ResumePosition&) const = default;
};

// The bytes of the checksums: 4 KiB from the start, and before the offset.
inline constexpr uint64_t kPositionWindow = 4096;

// The position of a pass that ended at offset in log. None when the log
// failed to read (log.failed() then tells it).
std::optional<ResumePosition> positionAt(ByteSource& log, uint64_t offset);

// True when log is the log of the position, grown or not: at least as long
// as its offset, with the same bytes at the two places. A failed read
// gives false (log.failed() then tells it).
bool isSameLog(ByteSource& log, const ResumePosition& position);

std::string encodePosition(const ResumePosition& position);
// None for anything but a line that encodePosition wrote (damaged, cut,
// of another version).
std::optional<ResumePosition> parsePosition(std::string_view text);

}  // namespace kestrel

#endif
