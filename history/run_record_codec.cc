/*
 * Turns a run record into bytes and reads such bytes back into records. Encoding sorts the events
 * by call and writes those of no call first, then each call followed by its own events. Decoding
 * finds the runs in the bytes, then has the events of each run handed to a RecordCollector, which
 * gives an event the index of the call added last. The order of calls and events in the bytes is
 * thus what ties them together.
 */
#include "history/run_record_codec.h"

#include <cstdint>
#include <utility>

#include "history/run_record_reader.h"
#include "history/run_record_writer.h"
#include "platform/byte_source.h"

namespace kestrel {
namespace {

// The events of each call (index + 1; 0 for those of no call).
struct EventsByCall {
  // Pointers into the record's own lists, so the record must outlive them and its lists must not
  // change meanwhile.
  std::vector<std::vector<const RecordedNewUser*>> newUsers;
  std::vector<std::vector<const RecordedUpload*>> uploads;
  std::vector<std::vector<const RecordedDownload*>> downloads;
};

// The slot of an event's call; events that name no call of the record
// go with those of no call.
size_t slotOf(const RunRecord& r, int32_t call) {
  // With 2 calls there are 3 slots: call 0 goes to slot 1 and call 1 to slot 2, while -1 or 2 goes
  // to slot 0 and is written as an event of no call.
  if (call < 0 || static_cast<size_t>(call) >= r.calls.size()) return 0;
  return static_cast<size_t>(call) + 1;
}

EventsByCall eventsByCall(const RunRecord& r) {
  EventsByCall by;
  by.newUsers.resize(r.calls.size() + 1);
  by.uploads.resize(r.calls.size() + 1);
  by.downloads.resize(r.calls.size() + 1);
  for (const RecordedNewUser& n : r.newUsers) by.newUsers[slotOf(r, n.call)].push_back(&n);
  for (const RecordedUpload& u : r.uploads) by.uploads[slotOf(r, u.call)].push_back(&u);
  for (const RecordedDownload& d : r.downloads) by.downloads[slotOf(r, d.call)].push_back(&d);
  return by;
}

void writeEventsOf(RunRecordWriter& w, const EventsByCall& by, size_t slot) {
  const bool ofCall = slot != 0;
  for (const RecordedNewUser* n : by.newUsers[slot]) {
    // The day is set before each event, because the calls that write the event are given no date.
    w.day(n->date);
    w.newUser(RecordSection::kTaken, ofCall);
  }
  for (const RecordedUpload* u : by.uploads[slot]) {
    w.day(u->date);
    w.upload(RecordSection::kTaken, ofCall, u->fileName, u->description);
  }
  for (const RecordedDownload* d : by.downloads[slot]) {
    w.day(d->date);
    w.download(RecordSection::kTaken, ofCall, d->fileName, d->marked);
  }
}

// Gathers the events handed on into a record.
class RecordCollector : public RecordedEvents {
 public:
  explicit RecordCollector(RunRecord& record) : record_(record) {}
  void call(const RecordedCall& call) override { record_.calls.push_back(call); }
  void newUser(bool ofCall, const RecordedNewUser& n) override {
    record_.newUsers.push_back({callOf(ofCall), n.date});
  }
  void upload(bool ofCall, const RecordedUpload& u) override {
    record_.uploads.push_back({callOf(ofCall), u.date, u.fileName, u.description});
  }
  void download(bool ofCall, const RecordedDownload& d) override {
    record_.downloads.push_back({callOf(ofCall), d.date, d.fileName, d.marked});
  }
  void counter(const RecordedCounter& c) override { record_.counters.push_back(c); }

 private:
  int32_t callOf(bool ofCall) const {
    // Holds as long as an event arrives after its own call and before the next one. With no call
    // added yet, 0 - 1 gives -1, the same as kNoCall.
    return ofCall ? static_cast<int32_t>(record_.calls.size()) - 1 : kNoCall;
  }
  RunRecord& record_;
};

}  // namespace

std::string encodeRunRecord(const RunRecord& record) {
  std::string bytes;
  RunRecordWriter w([&bytes](std::string_view part) { bytes.append(part); }, record.runKey,
                    record.runDate);
  const EventsByCall by = eventsByCall(record);
  writeEventsOf(w, by, 0);
  for (size_t call = 0; call < record.calls.size(); ++call) {
    w.day(record.calls[call].date);
    const RecordedCall& c = record.calls[call];
    w.call(RecordSection::kTaken, c.callerText, c.callerNumber, c.userName, c.time);
    writeEventsOf(w, by, call + 1);
  }
  for (const RecordedCounter& c : record.counters) w.counter(c.date, c.name, c.value);
  w.finish(record, 0);
  return bytes;
}

std::optional<std::vector<RunRecord>> decodeRunRecords(std::string_view bytes) {
  StringSource file{std::string(bytes)};
  const auto runs = readWaitingRuns(file);
  if (!runs) return std::nullopt;
  std::vector<RunRecord> records;
  for (const WaitingRun& run : *runs) {
    RunRecord record = run.fields;
    // The collector fills the lists of this copy through a reference, so the record is moved into
    // the result only after its events are read.
    RecordCollector collector(record);
    // One run that cannot be read refuses the whole, so the caller does not get a part of the runs
    // as if it were all.
    if (!readRunEvents(file, run, collector)) return std::nullopt;
    records.push_back(std::move(record));
  }
  return records;
}

std::optional<RunRecord> decodeRunRecord(std::string_view bytes) {
  auto records = decodeRunRecords(bytes);
  // No run, or more than one, gives nothing; the first of several is not quietly taken for the
  // whole.
  if (!records || records->size() != 1) return std::nullopt;
  return std::move(records->front());
}

}  // namespace kestrel
