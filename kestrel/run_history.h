// What one run took from the caller log, for the board's history: each
// call, new user, upload and download and the activity counters of the
// lines that the tally takes, gathered as the pass goes. Lines whose share
// is known only at the end of the pass (held apart, lead-in) are gathered
// apart and joined at the end, as the tally joins their counts, so that
// for every file the downloads recorded are the downloads counted.
#ifndef KESTREL_KESTREL_RUN_HISTORY_H_
#define KESTREL_KESTREL_RUN_HISTORY_H_

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "history/run_record.h"
#include "history/run_record_builder.h"
#include "kestrel/log_classifier.h"
#include "kestrel/tally_keeper.h"

namespace kestrel {

class RunHistory {
 public:
  // runDate: the date of the run (YYYY-MM-DD), the day of the lines before
  // any caller record.
  explicit RunHistory(std::string runDate);

  // A caller record, with the share of its first line and what its second
  // line says.
  void callerRecord(LineShare share, std::string_view numberText, std::string_view secondLine);
  void newUser(LineShare share);
  void upload(LineShare share, std::string_view fileName, std::string_view description);
  // Every line as the classifier sees it: its download and its counters.
  void line(LineShare share, std::string_view line, const LogLineScan& scan);

  // The record of what was taken: the lead-in and the held-apart lines
  // when the tally took them, then the lines taken as the pass went.
  // The run's own fields (key, time, board, span) are the caller's to
  // fill.
  RunRecord finish(bool tookLeadIn, bool tookHeldApart);

 private:
  struct Part {
    RunRecord record;
    RunRecordBuilder builder{record};
  };
  Part* partOf(LineShare share);
  void addCounter(LineShare share, int32_t ActivityCounters::*counter, int64_t change);

  std::string runDate_;
  // In the order of LineShare: taken, held apart, lead-in.
  std::array<std::unique_ptr<Part>, 3> parts_;
};

}  // namespace kestrel

#endif
