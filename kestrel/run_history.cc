/*
 * Turns the events of one log pass into a run's record. Calls, new users, uploads and downloads go
 * to the writer as they come, while counters are summed in memory by section and day until finish
 * writes them. callerRecord sets the day and the last call that later events are matched with, so
 * events must arrive in log order, and finish must come last, as it gives the file away.
 */
#include "kestrel/run_history.h"

#include <algorithm>
#include <vector>

#include "board/caller_log_fields.h"
#include "history/record_run.h"
#include "kestrel/tally_keeper.h"
#include "text/decimal.h"
#include "text/saturating.h"

namespace kestrel {
namespace {

// The indexes of namedCounters(), in the order of the counters' names.
const std::vector<size_t>& countersByName() {
  // Sorted once, at the first use, so namedCounters() must keep its order between calls. Names b,
  // a, c would give 1, 0, 2.
  static const std::vector<size_t> order = [] {
    const auto named = namedCounters();
    std::vector<size_t> indexes(named.size());
    for (size_t i = 0; i < indexes.size(); ++i) indexes[i] = i;
    std::sort(indexes.begin(), indexes.end(),
              [&named](size_t a, size_t b) { return named[a].name < named[b].name; });
    return indexes;
  }();
  return order;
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

// day_ copies the member runDate_, as the parameter is already moved from; runDate_ must therefore
// stay declared before day_.
RunHistory::RunHistory(std::string runDate, FileOpener open)
    : runDate_(std::move(runDate)), runKey_(newRunKey()), open_(std::move(open)), day_(runDate_) {}

RunRecordWriter* RunHistory::writer() {
  // Opening is tried once: after a failure later events get null and write nothing, and finish
  // returns the kept status.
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
  // An untaken call may have changed the day before the file was open; the writer learns it here.
  writer_->day(day_);
  return writer_.get();
}

ActivityCounters& RunHistory::countersToday(RecordSection section) {
  ActivityCounters*& today = today_[static_cast<size_t>(section)];
  // A std::map does not move its entries, so the pointer survives new days. A day that comes back
  // adds to its earlier counters.
  if (today == nullptr) today = &counters_[static_cast<size_t>(section)][day_];
  return *today;
}

void RunHistory::countOne(std::optional<RecordSection> section,
                          int32_t ActivityCounters::*counter) {
  if (section) addSaturating(countersToday(*section).*counter, 1);
}

void RunHistory::callerRecord(LineShare share, std::string_view numberText,
                              std::string_view secondLine) {
  // What a section takes after a call it does not take carries that
  // call's day, and no call.
  std::string logDate = dateAfterOn(secondLine);
  if (logDate != logDate_) {
    logDate_ = std::move(logDate);
    std::string day = isoDateOf(logDate_).value_or(runDate_);
    if (day != day_) {
      day_ = std::move(day);
      // The cached pointers belong to the old day and would add the new day's lines to it.
      today_.fill(nullptr);
      if (writer_) writer_->day(day_);
    }
  }
  lastCall_ = sectionOf(share);
  if (lastCall_) {
    if (RunRecordWriter* w = writer()) {
      w->call(*lastCall_, numberText, decimalValue(numberText), userNameOf(secondLine),
              callTimeOf(secondLine));
    }
  }
  countOne(lastCall_, &ActivityCounters::callers);
}

void RunHistory::newUser(LineShare share) {
  const auto section = sectionOf(share);
  if (!section) return;
  if (RunRecordWriter* w = writer()) {
    // ofCall is true only when the last caller record went into this same section: for a taken new
    // user after a held-apart call it is false.
    w->newUser(*section, ofCall(*section));
  }
  countOne(section, &ActivityCounters::newUsers);
}

void RunHistory::upload(LineShare share, std::string_view fileName, std::string_view description) {
  const auto section = sectionOf(share);
  if (!section) return;
  if (RunRecordWriter* w = writer()) {
    w->upload(*section, ofCall(*section), fileName, description);
  }
  countOne(section, &ActivityCounters::filesUploaded);
}

void RunHistory::line(LineShare share, std::string_view line, const LogLineScan& scan) {
  const auto section = sectionOf(share);
  if (!section) return;
  // Only a download line with a file name changes a record of the tally.
  if (scan.isDownloadLine()) {
    const auto name = downloadedFileName(line);
    // A download line without a name does not open the file, yet its counters are still raised
    // below.
    RunRecordWriter* w = name ? writer() : nullptr;
    if (w != nullptr) {
      w->download(*section, ofCall(*section), *name, scan.isMarkedDownloadLine());
    }
  }
  raiseCounters(countersToday(*section), scan);
}

void RunHistory::writeCounters(RunRecordWriter& w, uint8_t taken) const {
  // The sections taken, joined: one entry a day and name, in their order.
  const auto named = namedCounters();
  // Sums are 64-bit because sections add up: two at 2147483647 make 4294967294, too much for
  // int32_t.
  std::map<std::string_view, std::vector<int64_t>> joined;
  for (int section = 0; section < kRecordSections; ++section) {
    if ((taken & sectionBit(static_cast<RecordSection>(section))) == 0) continue;
    for (const auto& [day, values] : counters_[static_cast<size_t>(section)]) {
      std::vector<int64_t>& sums = joined[day];
      sums.resize(named.size());
      for (size_t i = 0; i < named.size(); ++i) sums[i] += values.*named[i].counter;
    }
  }
  // Days come out in text order, names sorted within each, and zero sums are left out.
  for (const auto& [day, sums] : joined)
    for (const size_t i : countersByName())
      if (sums[i] != 0) w.counter(day, named[i].name, sums[i]);
}

Result<std::unique_ptr<OutputFile>> RunHistory::finish(bool tookLeadIn, bool tookHeldApart,
                                                       RunRecord fields) {
  RunRecordWriter* w = writer();
  if (w == nullptr) return *openFailure_;
  uint8_t taken = sectionBit(RecordSection::kTaken);
  // A section that was not taken keeps its records in the file, but its counters stay out of the
  // sums.
  if (tookLeadIn) taken |= sectionBit(RecordSection::kLeadIn);
  if (tookHeldApart) taken |= sectionBit(RecordSection::kHeldApart);
  writeCounters(*w, taken);
  w->finish(fields, taken);
  // The writer holds a plain pointer to the file, so it goes before the file is handed over.
  writer_.reset();
  return std::move(file_);
}

}  // namespace kestrel
