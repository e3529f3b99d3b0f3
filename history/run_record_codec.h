// The bytes of a run record that waits to be recorded (the pending run
// file, committed with the tally). Little-endian throughout:
//
//   8 bytes  "KESHRUN\n"
//   u32      format version, 1
//   u32      length of the body in bytes
//   body     the fields below, in order
//   u64      FNV-1a (64-bit) of the body
//
// The body: the texts runKey, ranAt, runDate, boardName, programVersion;
// u8 resumeRule; u64 logFrom, logTo, logSize; the texts lastCaller,
// resumePosition; then each list as a u32 count and its items:
//   calls      text callerText, i64 callerNumber, text userName, text date, text time
//   newUsers   i32 call, text date
//   uploads    i32 call, text date, text fileName, text description
//   downloads  i32 call, text date, text fileName, u8 marked (0 or 1)
//   counters   text date, text name, i64 value
// and u8 netMail present (0 or 1), followed when 1 by its six texts.
// A text is a u32 length and that many bytes.
//
// A file of waiting runs holds one or more records back to back, oldest
// first.
#ifndef KESTREL_HISTORY_RUN_RECORD_CODEC_H_
#define KESTREL_HISTORY_RUN_RECORD_CODEC_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/run_record.h"

namespace kestrel {

std::string encodeRunRecord(const RunRecord& record);

// None for any bytes that encodeRunRecord did not write whole: another
// magic or version, a length past the end, a checksum that does not
// match, bytes after the checksum, a rule or flag of no known value, an
// event whose call is not in the record.
std::optional<RunRecord> decodeRunRecord(std::string_view bytes);

// The records of a file of waiting runs; none when any of them does not
// read back whole (or the file is empty).
std::optional<std::vector<RunRecord>> decodeRunRecords(std::string_view bytes);

}  // namespace kestrel

#endif
