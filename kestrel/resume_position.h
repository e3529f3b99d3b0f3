// The resume position "kestrel.pos": where the last run's caller-log pass
// ended, so that a later run over the same log, grown or not, takes the
// download lines after that place whatever caller numbers they carry.
//
// The file's first text line: a version word, the byte offset at which
// the pass ended, the log's size then, and the checksums (hexadecimal) of
// the log's first 4 KiB and of the 4 KiB before the offset, each of what
// there is when the log is shorter; from version 2 on, the device and
// inode numbers of the log file, so that a later run finds the log under
// the name it was renamed to when it was rotated. Version 2 adds two more
// lines: the caller log as the configuration named it, and the absolute
// path it resolved to, so that a run can tell that a configuration names
// another board's log. A position of version 1 is still read (without
// numbers or paths). "kestrel.dat" stays as it always was; the position
// is an addition beside it, committed with it.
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
  // The log file the pass read; none in a version 1 position.
  std::optional<FileNumbers> logFile;
  // The caller log as configured and as resolved; empty in version 1.
  std::string configuredLog;
  std::string resolvedLog;
  bool operator==(const ResumePosition&) const = default;
};

// The bytes of the checksums: 4 KiB from the start, and before the offset.
inline constexpr uint64_t kPositionWindow = 4096;

// The position of a pass that ended at offset in log, with log's file
// numbers when it is a file. None when the log failed to read
// (log.failed() then tells it).
std::optional<ResumePosition> positionAt(ByteSource& log, uint64_t offset);

// True when log is the log of the position, grown or not: at least as long
// as its offset, with the same bytes at the two places. A failed read
// gives false (log.failed() then tells it).
bool isSameLog(ByteSource& log, const ResumePosition& position);

// Version 2 when the position has the log's file numbers, else version 1.
std::string encodePosition(const ResumePosition& position);
// None for anything but what encodePosition wrote, of either version
// (damaged, cut, of another version).
std::optional<ResumePosition> parsePosition(std::string_view text);

}  // namespace kestrel

#endif
