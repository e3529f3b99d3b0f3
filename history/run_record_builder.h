// Fills a RunRecord line by line, in the order of the log: each event
// belongs to the call whose record came last, and each change of a
// counter to that call's day (the run's day before the first call).
#ifndef KESTREL_HISTORY_RUN_RECORD_BUILDER_H_
#define KESTREL_HISTORY_RUN_RECORD_BUILDER_H_

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "history/run_record.h"

namespace kestrel {

class RunRecordBuilder {
 public:
  // record's runDate must be set; the lists are appended to.
  explicit RunRecordBuilder(RunRecord& record) : record_(record) {}

  // A caller record. logDate is the record's "MM-DD-YY"; one that is no
  // calendar date gives the run's date.
  void beginCall(std::string callerText, int64_t callerNumber, std::string userName,
                 std::string_view logDate, std::string time);
  // A caller record that this record does not take: what follows it is
  // of no call of the record, on that record's day.
  void followCall(std::string_view logDate);
  void newUser();
  void upload(std::string fileName, std::string description);
  void download(std::string fileName, bool marked);
  // A counter's change on the current call's day.
  void addCounter(std::string_view name, int64_t change);

  // Puts the counters into the record, one entry a day and name that
  // changed (in date and name order); nothing counted after it.
  void finish();

 private:
  const std::string& date() const;

  RunRecord& record_;
  int32_t call_ = kNoCall;
  std::string date_;  // empty: the run's
  std::map<std::pair<std::string, std::string>, int64_t> counters_;
};

}  // namespace kestrel

#endif
