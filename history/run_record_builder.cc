/*
 * Keeps the current call and its day while a log is read, and stamps them on the events that
 * follow. Counter changes are summed by day and name until finish() moves them into the record.
 */
#include "history/run_record_builder.h"

namespace kestrel {

void RunRecordBuilder::beginCall(std::string callerText, int64_t callerNumber, std::string userName,
                                 std::string_view logDate, std::string time) {
  // Comes first because followCall resets call_ to kNoCall. The index is the size before the push,
  // so the first call of an empty list gets 0.
  followCall(logDate);
  call_ = static_cast<int32_t>(record_.calls.size());
  record_.calls.push_back(
      {std::move(callerText), callerNumber, std::move(userName), date_, std::move(time)});
}

void RunRecordBuilder::followCall(std::string_view logDate) {
  call_ = kNoCall;
  date_ = isoDateOf(logDate).value_or(record_.runDate);
}

const std::string& RunRecordBuilder::date() const {
  return date_.empty() ? record_.runDate : date_;
}

void RunRecordBuilder::newUser() { record_.newUsers.push_back({call_, date()}); }

void RunRecordBuilder::upload(std::string fileName, std::string description) {
  record_.uploads.push_back({call_, date(), std::move(fileName), std::move(description)});
}

void RunRecordBuilder::download(std::string fileName, bool marked) {
  record_.downloads.push_back({call_, date(), std::move(fileName), marked});
}

void RunRecordBuilder::addCounter(std::string_view name, int64_t change) {
  if (change != 0) counters_[{date(), std::string(name)}] += change;
}

void RunRecordBuilder::finish() {
  // Changes of +5 and -5 to one counter on one day sum to 0 and leave no entry.
  for (auto& [key, value] : counters_)
    if (value != 0) record_.counters.push_back({key.first, key.second, value});
  counters_.clear();
}

}  // namespace kestrel
