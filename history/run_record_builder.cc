#include "history/run_record_builder.h"

namespace kestrel {

int32_t RunRecordBuilder::currentCall() const {
  return record_.calls.empty() ? kNoCall : static_cast<int32_t>(record_.calls.size() - 1);
}

const std::string& RunRecordBuilder::currentDate() const {
  return eventDate(record_, currentCall());
}

void RunRecordBuilder::beginCall(std::string callerText, int64_t callerNumber, std::string userName,
                                 std::string_view logDate, std::string time) {
  RecordedCall call{std::move(callerText), callerNumber, std::move(userName),
                    isoDateOf(logDate).value_or(record_.runDate), std::move(time)};
  record_.calls.push_back(std::move(call));
}

void RunRecordBuilder::newUser() { record_.newUsers.push_back({currentCall()}); }

void RunRecordBuilder::upload(std::string fileName, std::string description) {
  record_.uploads.push_back({currentCall(), std::move(fileName), std::move(description)});
}

void RunRecordBuilder::download(std::string fileName, bool marked) {
  record_.downloads.push_back({currentCall(), std::move(fileName), marked});
}

void RunRecordBuilder::addCounter(std::string_view name, int64_t change) {
  if (change != 0) counters_[{currentDate(), std::string(name)}] += change;
}

void RunRecordBuilder::finish() {
  for (auto& [key, value] : counters_)
    if (value != 0) record_.counters.push_back({key.first, key.second, value});
  counters_.clear();
}

}  // namespace kestrel
