/*
 * Writes a run's record to a waiting file and later enters the runs of such a file in the history.
 * One open file is read twice: readWaitingRuns finds the runs and their fields, then readRunEvents
 * passes a run's events through RowsFeeder to RunRows. recordPendingRun uses a transaction for
 * each run and removes the file after the last; recordPendingRunInto leaves both the transaction
 * and the file to its caller.
 */
#include "history/pending_run.h"

#include <memory>
#include <utility>
#include <vector>

#include "history/record_run.h"
#include "history/record_transaction.h"
#include "history/run_record_codec.h"
#include "history/run_record_reader.h"
#include "platform/files.h"
#include "platform/path_entry.h"

namespace kestrel {

bool writePendingRun(const std::string& path, const RunRecord& record, std::string* reason) {
  const Status written =
      writeFileAtomically(path, encodeRunRecord(record), OutputFile::Mode::kBinary, kNewFileMode);
  // The reason is set only on failure, and the caller may pass null for it.
  if (!written.isOk() && reason != nullptr) *reason = written.reason();
  return written.isOk();
}

namespace {

HistoryStatus unreadable(const std::string& pendingPath, const std::string& reason) {
  return HistoryStatus::failure(HistoryStatus::Kind::kBadRecord, pendingPath,
                                "the waiting run record cannot be read (" + reason + ")");
}

constexpr const char* kDamaged = "the waiting run record is damaged";

HistoryStatus damaged(const std::string& pendingPath) {
  return HistoryStatus::failure(HistoryStatus::Kind::kBadRecord, pendingPath, kDamaged);
}

// Hands a run's events, as they are read, to its rows; only the last
// call is kept, for the events after it.
class RowsFeeder : public RecordedEvents {
 public:
  explicit RowsFeeder(RunRows& rows) : rows_(rows) {}
  void call(const RecordedCall& call) override {
    call_ = call;
    // The row is made from the member copy, which stays in place until the next call, and not from
    // the reader's argument.
    row_ = rows_.addCall(call_);
    hasCall_ = true;
  }
  void newUser(bool ofCall, const RecordedNewUser& n) override {
    rows_.addNewUser(n, callOf(ofCall));
  }
  void upload(bool ofCall, const RecordedUpload& u) override { rows_.addUpload(u, callOf(ofCall)); }
  void download(bool ofCall, const RecordedDownload& d) override {
    rows_.addDownload(d, callOf(ofCall));
  }
  void counter(const RecordedCounter& c) override { rows_.addCounter(c); }

 private:
  // An event marked as a call's before any call has come gets null, like an event outside a call.
  const CallRow* callOf(bool ofCall) const { return ofCall && hasCall_ ? &row_ : nullptr; }
  RunRows& rows_;
  RecordedCall call_;
  CallRow row_;
  bool hasCall_ = false;
};

// Whether each waiting run has a transaction of its own.
enum class Transactions { kEach, kCallers };

// One waiting run. *whole is false when its events did not read back as
// the first pass found them.
HistoryStatus recordWaitingRun(HistoryDatabase& history, ByteSource& file, const WaitingRun& run,
                               Transactions transactions, bool* whole) {
  const auto insert = [&](SqliteConnection& db) {
    RunRows rows(db, run.fields);
    // A run already recorded counts as success without its events being read, so *whole keeps the
    // value its caller set.
    if (!rows.isNew()) return true;
    RowsFeeder feeder(rows);
    *whole = readRunEvents(file, run, feeder);
    if (!*whole) return false;
    if (run.fields.netMail) rows.addNetMail(*run.fields.netMail);
    rows.finish();
    return true;
  };
  if (transactions == Transactions::kEach) return recordInTransaction(history, insert);
  // The result of insert is dropped here: events that did not read back show only in *whole, even
  // when the status returned is ok.
  insert(history.connection());
  return history.connection().failed() ? history.failureStatus() : HistoryStatus::ok();
}

HistoryStatus recordRunsOf(HistoryDatabase& history, const std::string& pendingPath,
                           Transactions transactions) {
  // No file means that no run waits, which is success.
  if (!fileExists(pendingPath)) return HistoryStatus::ok();
  Result<std::unique_ptr<ByteSource>> opened = openInputFile(pendingPath);
  // Only a failed read has a reason to give here.
  if (!opened.isOk()) return unreadable(pendingPath, std::string());
  ByteSource& file = **opened;
  const auto runs = readWaitingRuns(file);
  if (file.failed()) return unreadable(pendingPath, file.failureReason());
  if (!runs) return damaged(pendingPath);
  for (const WaitingRun& run : *runs) {
    bool whole = true;
    const HistoryStatus recorded = recordWaitingRun(history, file, run, transactions, &whole);
    // The order of these checks picks the reason told: a failed read comes before damage, so that
    // a disk error is not called a damaged record, and damage comes before the history's own
    // status.
    if (file.failed()) return unreadable(pendingPath, file.failureReason());
    if (!whole) return damaged(pendingPath);
    // The first failure ends the loop. With kEach, if the second of three runs fails, the first
    // stays recorded and the file stays too; the next attempt passes over the first because isNew
    // is false for it.
    if (!recorded.isOk()) return recorded;
  }
  return HistoryStatus::ok();
}

}  // namespace

HistoryStatus recordPendingRun(HistoryDatabase& history, const std::string& pendingPath) {
  if (HistoryStatus recorded = recordRunsOf(history, pendingPath, Transactions::kEach);
      !recorded.isOk())
    return recorded;
  // Left behind, the file is recorded again by the next run, which its
  // key makes a no-op: no failure to report.
  removeFile(pendingPath);
  return HistoryStatus::ok();
}

HistoryStatus recordPendingRunInto(HistoryDatabase& history, const std::string& pendingPath) {
  return recordRunsOf(history, pendingPath, Transactions::kCallers);
}

WaitingFile readWaitingFile(const std::string& path) {
  WaitingFile waiting;
  waiting.stands = pathEntry(path).exists;
  if (!waiting.stands) return waiting;
  Result<std::unique_ptr<ByteSource>> opened = openInputFile(path);
  if (!opened.isOk()) return waiting;
  waiting.runs = readWaitingRuns(**opened);
  // Runs from a read that failed are dropped, so a file that stands but cannot be read has stands
  // true and no runs.
  if ((*opened)->failed()) waiting.runs.reset();
  return waiting;
}

HistoryStatus setAsideStatus(const std::string& pendingPath, const std::string& setAsideName) {
  return HistoryStatus::failure(HistoryStatus::Kind::kBadRecord, pendingPath,
                                std::string(kDamaged) + "; set aside as " + setAsideName);
}

}  // namespace kestrel
