// What one run took from the caller log, for the board's history: each
// call, new user, upload and download and the activity counters of the
// lines that the tally takes, written into the file of waiting runs as
// the pass goes (run_record_writer.h), never held. Lines whose share is
// known only at the end of the pass (held apart, lead-in) are written
// into sections of their own, and the trailer names the sections that
// the tally took, as it joined their counts: for every file the
// downloads recorded are the downloads counted.
#ifndef KESTREL_KESTREL_RUN_HISTORY_H_
#define KESTREL_KESTREL_RUN_HISTORY_H_

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "bulletins/activity_counters.h"
#include "history/run_record.h"
#include "history/run_record_frames.h"
#include "history/run_record_writer.h"
#include "kestrel/log_classifier.h"
#include "kestrel/tally_keeper.h"
#include "platform/files.h"
#include "platform/result.h"

namespace kestrel {

class RunHistory {
 public:
  // Opens the file the record goes into, at the first event the pass
  // hands on (by then an earlier run's staged files are settled).
  using FileOpener = std::function<Result<std::unique_ptr<OutputFile>>()>;

  // runDate: the date of the run (YYYY-MM-DD), the day of the lines before
  // any caller record.
  RunHistory(std::string runDate, FileOpener open);

  // A caller record, with the share of its first line and what its second
  // line says.
  void callerRecord(LineShare share, std::string_view numberText, std::string_view secondLine);
  void newUser(LineShare share);
  void upload(LineShare share, std::string_view fileName, std::string_view description);
  // Every line as the classifier sees it: its download and its counters.
  void line(LineShare share, std::string_view line, const LogLineScan& scan);

  // Ends the record: the lead-in and the held-apart lines count when the
  // tally took them, with the lines taken as the pass went. fields holds
  // the run's own fields (time, board, span; its key and date are the
  // record's own, its lists are not read). The file comes back finished,
  // to be committed with the tally; or the failure to open or write it.
  Result<std::unique_ptr<OutputFile>> finish(bool tookLeadIn, bool tookHeldApart, RunRecord fields);

 private:
  RunRecordWriter* writer();
  // The section's counters of day_: a day's changes, added as the
  // bulletin's counters are.
  ActivityCounters& countersToday(RecordSection section);
  void countOne(std::optional<RecordSection> section, int32_t ActivityCounters::*counter);
  void writeCounters(RunRecordWriter& w, uint8_t taken) const;
  bool ofCall(RecordSection section) const { return lastCall_ == section; }

  std::string runDate_;
  std::string runKey_;
  FileOpener open_;
  std::unique_ptr<OutputFile> file_;
  std::unique_ptr<RunRecordWriter> writer_;
  std::optional<Status> openFailure_;
  std::string day_;      // of the lines from the last caller record on
  std::string logDate_;  // that record's date as the log writes it
  // The section of the last caller record, none when it was not taken.
  std::optional<RecordSection> lastCall_;
  // Each section's counters by day: bounded by the days, not the lines.
  std::array<std::map<std::string, ActivityCounters>, kRecordSections> counters_;
  std::array<ActivityCounters*, kRecordSections> today_{};  // of day_, once made
};

}  // namespace kestrel

#endif
