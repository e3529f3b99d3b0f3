// A run record and the bytes of the file of waiting runs
// (run_record_frames.h), whole in memory: for the tests, the tools and
// the fuzz target. kestrel itself writes and reads the file in a stream
// (run_record_writer.h, run_record_reader.h).
#ifndef KESTREL_HISTORY_RUN_RECORD_CODEC_H_
#define KESTREL_HISTORY_RUN_RECORD_CODEC_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/run_record.h"

namespace kestrel {

// The bytes of one run whose lines were all taken. Its events are
// written after their calls: first those of no call, then each call with
// its own (each list in its order).
std::string encodeRunRecord(const RunRecord& record);

// None for any bytes that are not one run whole (see readWaitingRuns).
// The events of the sections the run took come back in the order of the
// file.
std::optional<RunRecord> decodeRunRecord(std::string_view bytes);

// The records of a file of waiting runs; none when any of them does not
// read back whole (or the file is empty).
std::optional<std::vector<RunRecord>> decodeRunRecords(std::string_view bytes);

}  // namespace kestrel

#endif
