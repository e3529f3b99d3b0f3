// Writes one run into the file of waiting runs (run_record_frames.h) as
// the run goes: the head at once, the events into blocks handed on as
// each fills, the trailer at the end. Only the open block is held, so a
// run of any length is written in the same memory.
#ifndef KESTREL_HISTORY_RUN_RECORD_WRITER_H_
#define KESTREL_HISTORY_RUN_RECORD_WRITER_H_

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "history/run_record.h"
#include "history/run_record_frames.h"

namespace kestrel {

class RunRecordWriter {
 public:
  // Where the bytes go, in order (a buffered output file, or a string).
  using Sink = std::function<void(std::string_view)>;

  RunRecordWriter(Sink sink, std::string_view runKey, std::string_view runDate);

  // The day of the events after it. It is written before the next event
  // only, and only when that event's day differs from the last written.
  void day(std::string_view date);
  // A caller record (its day is the day given last).
  void call(RecordSection section, std::string_view callerText, int64_t callerNumber,
            std::string_view userName, std::string_view time);
  // ofCall: the section's last call is the event's (else it has none).
  void newUser(RecordSection section, bool ofCall);
  void upload(RecordSection section, bool ofCall, std::string_view fileName,
              std::string_view description);
  void download(RecordSection section, bool ofCall, std::string_view fileName, bool marked);

  // A counter of the sections taken, after the last event: one a day
  // and name.
  void counter(std::string_view date, std::string_view name, int64_t value);

  // The trailer, from the fields of record that are no events (the run's
  // key and date were given at the start; its lists of events and
  // counters are not read), and the sections that the run took
  // (sectionBit). Nothing may be written after it.
  void finish(const RunRecord& record, uint8_t takenSections);

 private:
  void event(EventKind kind, RecordSection section, uint8_t flags);
  void closeBlock();
  FrameKind blockKind_ = FrameKind::kEvents;
  void frame(FrameKind kind, std::string_view payload);

  Sink sink_;
  std::string block_;
  std::string frame_;
  std::string day_;
  std::string writtenDay_;
  uint64_t chain_ = 0;
};

}  // namespace kestrel

#endif
