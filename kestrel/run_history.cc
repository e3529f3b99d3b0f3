#include "kestrel/run_history.h"

#include "board/caller_log_fields.h"
#include "bulletins/classifier_rules.h"
#include "history/record_run.h"
#include "kestrel/tally_keeper.h"
#include "text/decimal.h"

namespace kestrel {
namespace {

size_t indexOf(int32_t ActivityCounters::*counter) {
  const auto named = namedCounters();
  for (size_t i = 0; i < named.size(); ++i)
    if (named[i].counter == counter) return i;
  return named.size();
}

// The counters that a call, a new user and an upload raise by one.
struct EventCounters {
  size_t callers = indexOf(&ActivityCounters::callers);
  size_t newUsers = indexOf(&ActivityCounters::newUsers);
  size_t filesUploaded = indexOf(&ActivityCounters::filesUploaded);
};

const EventCounters& eventCounters() {
  static const EventCounters counters;
  return counters;
}

std::optional<RecordSection> sectionOf(LineShare share) {
  switch (share) {
    case LineShare::kTaken:
      return RecordSection::kTaken;
    case LineShare::kHeldApart:
      return RecordSection::kHeldApart;
    case LineShare::kLeadIn:
      return RecordSection::kLeadIn;
    case LineShare::kNotTaken:
    default:
      return std::nullopt;
  }
}

}  // namespace

RunHistory::RunHistory(std::string runDate, FileOpener open)
    : runDate_(std::move(runDate)), runKey_(newRunKey()), open_(std::move(open)), day_(runDate_) {}

RunRecordWriter* RunHistory::writer() {
  if (writer_ || openFailure_) return writer_.get();
  Result<std::unique_ptr<OutputFile>> opened = open_();
  if (!opened.isOk()) {
    openFailure_ = opened.status();
    return nullptr;
  }
  file_ = std::move(*opened);
  OutputFile* file = file_.get();
  writer_ = std::make_unique<RunRecordWriter>(
      [file](std::string_view bytes) { file->write(bytes); }, runKey_, runDate_);
  return writer_.get();
}

RunHistory::DayCounters& RunHistory::countersToday(RecordSection section) {
  DayCounters*& today = today_[static_cast<size_t>(section)];
  if (today == nullptr) {
    today = &counters_[static_cast<size_t>(section)][day_];
    today->resize(namedCounters().size());
  }
  return *today;
}

void RunHistory::addCounter(std::optional<RecordSection> section, size_t counter, int64_t change) {
  if (section && change != 0) countersToday(*section)[counter] += change;
}

void RunHistory::callerRecord(LineShare share, std::string_view numberText,
                              std::string_view secondLine) {
  // What a section takes after a call it does not take carries that
  // call's day, and no call.
  std::string day = isoDateOf(dateAfterOn(secondLine)).value_or(runDate_);
  if (day != day_) {
    day_ = std::move(day);
    today_.fill(nullptr);
  }
  lastCall_ = sectionOf(share);
  if (lastCall_) {
    if (RunRecordWriter* w = writer()) {
      w->day(day_);
      w->call(*lastCall_, {std::string(numberText), decimalValue(numberText),
                           userNameOf(secondLine), day_, callTimeOf(secondLine)});
    }
  }
  addCounter(lastCall_, eventCounters().callers, 1);
}

void RunHistory::newUser(LineShare share) {
  const auto section = sectionOf(share);
  if (!section) return;
  if (RunRecordWriter* w = writer()) {
    w->day(day_);
    w->newUser(*section, ofCall(*section));
  }
  addCounter(section, eventCounters().newUsers, 1);
}

void RunHistory::upload(LineShare share, std::string_view fileName, std::string_view description) {
  const auto section = sectionOf(share);
  if (!section) return;
  if (RunRecordWriter* w = writer()) {
    w->day(day_);
    w->upload(*section, ofCall(*section), fileName, description);
  }
  addCounter(section, eventCounters().filesUploaded, 1);
}

void RunHistory::line(LineShare share, std::string_view line, const LogLineScan& scan) {
  const auto section = sectionOf(share);
  if (!section) return;
  // Only a download line with a file name changes a record of the tally.
  if (scan.isDownloadLine()) {
    const auto name = downloadedFileName(line);
    RunRecordWriter* w = name ? writer() : nullptr;
    if (w != nullptr) {
      w->day(day_);
      w->download(*section, ofCall(*section), *name,
                  line.find(kMarkedDownloadText) != std::string_view::npos);
    }
  }
  ActivityCounters changes;
  raiseCounters(changes, scan);
  const auto named = namedCounters();
  for (size_t i = 0; i < named.size(); ++i) addCounter(section, i, changes.*named[i].counter);
}

Result<std::unique_ptr<OutputFile>> RunHistory::finish(bool tookLeadIn, bool tookHeldApart,
                                                       RunRecord fields) {
  RunRecordWriter* w = writer();
  if (w == nullptr) return *openFailure_;
  uint8_t taken = sectionBit(RecordSection::kTaken);
  if (tookLeadIn) taken |= sectionBit(RecordSection::kLeadIn);
  if (tookHeldApart) taken |= sectionBit(RecordSection::kHeldApart);
  // One entry a day and name, in their order, of the sections taken.
  std::map<std::pair<std::string, std::string_view>, int64_t> joined;
  const auto named = namedCounters();
  for (int section = 0; section < kRecordSections; ++section) {
    if ((taken & sectionBit(static_cast<RecordSection>(section))) == 0) continue;
    for (const auto& [day, values] : counters_[static_cast<size_t>(section)])
      for (size_t i = 0; i < values.size(); ++i)
        if (values[i] != 0) joined[{day, named[i].name}] += values[i];
  }
  fields.counters.clear();
  for (const auto& [key, value] : joined)
    if (value != 0) fields.counters.push_back({key.first, std::string(key.second), value});
  w->finish(fields, taken);
  writer_.reset();
  return std::move(file_);
}

}  // namespace kestrel
