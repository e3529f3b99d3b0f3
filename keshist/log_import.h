// keshist import: past caller logs read into the history, one run record
// a log, as kestrel's pass reads a log: the same line scan, the same
// fields, every line of the log taken (the tally is not touched).
#ifndef KESTREL_KESHIST_LOG_IMPORT_H_
#define KESTREL_KESHIST_LOG_IMPORT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/history_database.h"
#include "history/run_record.h"

namespace kestrel {

// One log as a run record, with the span of its caller numbers.
struct ImportedLog {
  std::string path;
  RunRecord record;
  std::optional<int64_t> lowestCaller;  // none: the log holds no caller record
  std::optional<int64_t> highestCaller;
};

// Reads the log at path whole. A log that cannot be opened or read is
// none, with *reason saying why.
std::optional<ImportedLog> readLogForImport(const std::string& path, std::string* reason);

// The overlap that refuses an import, as its message ("" when none): each
// log's callers must all be numbered below the first (lowest) caller the
// history holds (firstRecorded, none for an empty history), and each
// log's below the next log's, the logs being given oldest first.
std::string importOverlap(const std::vector<ImportedLog>& logs,
                          std::optional<int64_t> firstRecorded);

}  // namespace kestrel

#endif
