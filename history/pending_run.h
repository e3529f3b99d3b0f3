// A run's record that waits to be recorded. kestrel writes it as one of
// the files of its tally's commit, so a committed run always leaves its
// record behind, and records it into the history after the commit; a run
// that could not (the database busy, damaged, on a full disk) leaves the
// file, and the next run records it first. Its run key makes recording
// it a second time change nothing, so a run stopped between the insert
// and the removal of the file counts it once.
#ifndef KESTREL_HISTORY_PENDING_RUN_H_
#define KESTREL_HISTORY_PENDING_RUN_H_

#include <optional>
#include <string>
#include <vector>

#include "history/history_database.h"
#include "history/run_record.h"
#include "history/run_record_reader.h"

namespace kestrel {

// Writes record to path, whole or not at all. False when that failed;
// *reason (when given) then says why.
bool writePendingRun(const std::string& path, const RunRecord& record,
                     std::string* reason = nullptr);

// Records the runs waiting at pendingPath, if any, oldest first, and then
// removes the file. No file: nothing to do. A file that does not read back whole is
// kBadRecord naming it, and stays for the operator to look at; a failure
// of the database leaves it for the next run.
HistoryStatus recordPendingRun(HistoryDatabase& history, const std::string& pendingPath);

// As recordPendingRun, all in the one transaction that the caller holds
// (a history built whole, which no reader sees before it is complete),
// and the file is left for the caller to remove once that is committed.
HistoryStatus recordPendingRunInto(HistoryDatabase& history, const std::string& pendingPath);

// The file of waiting runs at path as a run reads it before recording:
// whether anything stands there, and its runs when it reads back whole
// (none when it does not, cannot be opened, or a read failed).
struct WaitingFile {
  bool stands = false;
  std::optional<std::vector<WaitingRun>> runs;
  bool damaged() const { return stands && !runs; }
};
WaitingFile readWaitingFile(const std::string& path);

// What a run that set a damaged file of waiting runs aside tells: the
// file, why, and the name it is kept under.
HistoryStatus setAsideStatus(const std::string& pendingPath, const std::string& setAsideName);

}  // namespace kestrel

#endif
