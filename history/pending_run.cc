#include "history/pending_run.h"

#include <utility>
#include <vector>

#include "history/record_run.h"
#include "history/run_record_codec.h"
#include "platform/files.h"

namespace kestrel {

bool writePendingRun(const std::string& path, const RunRecord& record, std::string* reason) {
  const Status written =
      writeFileAtomically(path, encodeRunRecord(record), OutputFile::Mode::kBinary, kNewFileMode);
  if (!written.isOk() && reason != nullptr) *reason = written.reason();
  return written.isOk();
}

namespace {

// The runs of the file at pendingPath into records. Its bytes are given
// back before the runs are recorded.
HistoryStatus readPendingRuns(const std::string& pendingPath, std::vector<RunRecord>& records) {
  const Result<std::string> bytes = readWholeFile(pendingPath);
  // Only a failed read has a reason to give here.
  if (!bytes.isOk()) {
    const bool readFailed = bytes.status().is(Status::Kind::kReadFailure);
    return HistoryStatus::failure(HistoryStatus::Kind::kBadRecord, pendingPath,
                                  "the waiting run record cannot be read (" +
                                      (readFailed ? bytes.status().reason() : std::string()) + ")");
  }
  auto decoded = decodeRunRecords(*bytes);
  if (!decoded)
    return HistoryStatus::failure(HistoryStatus::Kind::kBadRecord, pendingPath,
                                  "the waiting run record is damaged");
  records = std::move(*decoded);
  return HistoryStatus::ok();
}

}  // namespace

HistoryStatus recordPendingRun(HistoryDatabase& history, const std::string& pendingPath) {
  if (!fileExists(pendingPath)) return HistoryStatus::ok();
  std::vector<RunRecord> records;
  if (HistoryStatus read = readPendingRuns(pendingPath, records); !read.isOk()) return read;
  for (const RunRecord& record : records)
    if (HistoryStatus recorded = recordRun(history, record); !recorded.isOk()) return recorded;
  // Left behind, the file is recorded again by the next run, which its
  // key makes a no-op: no failure to report.
  removeFile(pendingPath);
  return HistoryStatus::ok();
}

}  // namespace kestrel
