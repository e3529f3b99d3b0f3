#include "kestrel/run_history.h"

#include <algorithm>

#include "board/caller_log_fields.h"
#include "bulletins/classifier_rules.h"
#include "kestrel/tally_keeper.h"
#include "text/decimal.h"

namespace kestrel {
namespace {

std::string_view nameOf(int32_t ActivityCounters::*counter) {
  for (const NamedCounter& named : namedCounters())
    if (named.counter == counter) return named.name;
  return {};
}

// Appends the lists of from to to, its calls' indexes moved past to's.
void append(RunRecord& to, RunRecord& from) {
  const auto shift = static_cast<int32_t>(to.calls.size());
  const auto moved = [shift](int32_t call) { return call == kNoCall ? kNoCall : call + shift; };
  for (RecordedCall& c : from.calls) to.calls.push_back(std::move(c));
  for (RecordedNewUser& n : from.newUsers) to.newUsers.push_back({moved(n.call), n.date});
  for (RecordedUpload& u : from.uploads)
    to.uploads.push_back({moved(u.call), u.date, std::move(u.fileName), std::move(u.description)});
  for (RecordedDownload& d : from.downloads)
    to.downloads.push_back({moved(d.call), d.date, std::move(d.fileName), d.marked});
  for (RecordedCounter& c : from.counters) to.counters.push_back(std::move(c));
}

}  // namespace

RunHistory::RunHistory(std::string runDate) : runDate_(std::move(runDate)) {
  for (auto& part : parts_) {
    part = std::make_unique<Part>();
    part->record.runDate = runDate_;
  }
}

RunHistory::Part* RunHistory::partOf(LineShare share) {
  switch (share) {
    case LineShare::kTaken:
      return parts_[0].get();
    case LineShare::kHeldApart:
      return parts_[1].get();
    case LineShare::kLeadIn:
      return parts_[2].get();
    case LineShare::kNotTaken:
    default:
      return nullptr;
  }
}

void RunHistory::addCounter(LineShare share, int32_t ActivityCounters::*counter, int64_t change) {
  if (Part* part = partOf(share)) part->builder.addCounter(nameOf(counter), change);
}

void RunHistory::callerRecord(LineShare share, std::string_view numberText,
                              std::string_view secondLine) {
  // Every part follows the calls of the log, so that what it takes after
  // a call it does not take carries that call's day.
  const std::string date = dateAfterOn(secondLine);
  for (auto& part : parts_) {
    if (part.get() == partOf(share)) {
      part->builder.beginCall(std::string(numberText), decimalValue(numberText),
                              userNameOf(secondLine), date, callTimeOf(secondLine));
    } else {
      part->builder.followCall(date);
    }
  }
  addCounter(share, &ActivityCounters::callers, 1);
}

void RunHistory::newUser(LineShare share) {
  if (Part* part = partOf(share)) part->builder.newUser();
  addCounter(share, &ActivityCounters::newUsers, 1);
}

void RunHistory::upload(LineShare share, std::string_view fileName, std::string_view description) {
  if (Part* part = partOf(share))
    part->builder.upload(std::string(fileName), std::string(description));
  addCounter(share, &ActivityCounters::filesUploaded, 1);
}

void RunHistory::line(LineShare share, std::string_view line, const LogLineScan& scan) {
  Part* part = partOf(share);
  if (part == nullptr) return;
  // Only a download line with a file name changes a record of the tally.
  if (scan.isDownloadLine()) {
    if (const auto name = downloadedFileName(line))
      part->builder.download(std::string(*name),
                             line.find(kMarkedDownloadText) != std::string_view::npos);
  }
  ActivityCounters changes;
  raiseCounters(changes, scan);
  for (const NamedCounter& named : namedCounters())
    if (changes.*named.counter != 0) part->builder.addCounter(named.name, changes.*named.counter);
}

RunRecord RunHistory::finish(bool tookLeadIn, bool tookHeldApart) {
  for (auto& part : parts_) part->builder.finish();
  RunRecord record;
  record.runDate = runDate_;
  if (tookLeadIn) append(record, parts_[2]->record);
  if (tookHeldApart) append(record, parts_[1]->record);
  append(record, parts_[0]->record);
  return record;
}

}  // namespace kestrel
