// Reads the file of waiting runs (run_record_frames.h) in a stream: a
// first pass checks every run whole, frame by frame, and keeps only each
// run's fields; a second pass hands one run's events on, one at a time.
// Neither holds more than a frame.
#ifndef KESTREL_HISTORY_RUN_RECORD_READER_H_
#define KESTREL_HISTORY_RUN_RECORD_READER_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "history/run_record.h"
#include "platform/byte_source.h"

namespace kestrel {

// One run of the file as the first pass found it.
struct WaitingRun {
  RunRecord fields;           // its lists of calls, events and counters empty
  uint64_t eventsFrom = 0;    // where its first event block starts
  uint64_t eventsTo = 0;      // where its trailer starts
  uint8_t takenSections = 0;  // sectionBit of each section the run took
};

// Receives the events of a run's taken sections, in the order of the log,
// then the run's counters (one a day and name).
class RecordedEvents {
 public:
  virtual ~RecordedEvents() = default;
  virtual void call(const RecordedCall& call) = 0;
  // ofCall: the event belongs to the last call handed on; otherwise to
  // none (its call field is kNoCall either way).
  virtual void newUser(bool ofCall, const RecordedNewUser& newUser) = 0;
  virtual void upload(bool ofCall, const RecordedUpload& upload) = 0;
  virtual void download(bool ofCall, const RecordedDownload& download) = 0;
  virtual void counter(const RecordedCounter& counter) = 0;
};

enum class WaitingCheck {
  kWhole,     // every frame of every run
  kTrailers,  // each run's head and trailer; its event blocks passed by their length
};

// The runs of file, oldest first. None when the file is empty or any run
// is not whole (another magic or version, a frame cut short, out of its
// place or whose check does not match, a missing trailer, a run's chain
// that does not match, bytes after the last trailer); file.failed() then
// tells a failed read apart.
std::optional<std::vector<WaitingRun>> readWaitingRuns(ByteSource& file,
                                                       WaitingCheck check = WaitingCheck::kWhole);

// Where one run lies in the file: from its magic to the end of its
// trailer; and the run as the first pass found it.
struct RunSpan {
  uint64_t from = 0;
  uint64_t to = 0;
  WaitingRun run;
};

// The runs of a file that does not read back whole which can still be
// told apart from the damage: those whole from its start up to the first
// that is not, and then the first tail of whole runs, back to back to
// the file's end, that starts at a magic after that run's start. Only a
// tail that ends the file counts: a stretch inside a damaged run that
// looks like a run (a caller's text can hold any bytes but a line's end)
// cannot be followed to the end by the real run's trailer, whose chain
// takes in the run's random key. Runs in between stay unread. A failed
// read ends it early: file.failed() then tells.
std::vector<RunSpan> intactRuns(ByteSource& file);

// Hands the events of run's taken sections in file to events, then its
// counters. False when
// a block no longer reads back whole (the file changed since the first
// pass, or a read failed); what was handed on before stays handed on.
bool readRunEvents(ByteSource& file, const WaitingRun& run, RecordedEvents& events);

}  // namespace kestrel

#endif
