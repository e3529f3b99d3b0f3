#include "history/run_record_reader.h"

#include <string>
#include <string_view>
#include <utility>

#include "history/run_record_frames.h"

namespace kestrel {
namespace {

struct Frame {
  FrameKind kind = FrameKind::kHead;
  uint64_t start = 0;  // the offset of its kind byte
  std::string_view payload;
  uint64_t check = 0;
};

// The frames of a file from an offset on, read at their offsets.
class FrameSource {
 public:
  FrameSource(ByteSource& file, uint64_t at) : file_(file), at_(at), size_(file.size()) {}
  bool atEnd() const { return at_ == size_; }
  uint64_t offset() const { return at_; }
  // The start of a run: its magic and version. False when they are not.
  bool start(uint64_t& chain);
  // The next frame, its check held to its bytes; with payload false an
  // event block is passed by its length, unread. False when the frame is
  // cut short, damaged or of no known kind.
  bool next(Frame& frame, bool payload = true);

 private:
  bool readAt(uint64_t at, size_t size);
  ByteSource& file_;
  uint64_t at_;
  uint64_t size_;
  std::string buffer_;
};

bool FrameSource::readAt(uint64_t at, size_t size) {
  if (size > size_ - at) return false;
  buffer_.resize(size);
  return file_.readAt(at, buffer_.data(), size) == size && !file_.failed();
}

bool FrameSource::start(uint64_t& chain) {
  if (!readAt(at_, kRunStartSize)) return false;
  const std::string_view start(buffer_);
  if (start.substr(0, kRunMagic.size()) != kRunMagic) return false;
  if (FrameReader(start.substr(kRunMagic.size())).u32() != kRunFormatVersion) return false;
  chain = frameCheck(start);
  at_ += kRunStartSize;
  return true;
}

bool FrameSource::next(Frame& frame, bool payload) {
  if (size_ - at_ < kFrameHeadSize || !readAt(at_, kFrameHeadSize)) return false;
  FrameReader head(buffer_);
  const uint8_t kind = head.u8();
  const uint64_t length = head.u32();
  if (kind < 1 || kind > 4 || length + kFrameCheckSize > size_ - at_ - kFrameHeadSize) return false;
  frame.kind = static_cast<FrameKind>(kind);
  frame.start = at_;
  const uint64_t end = at_ + kFrameHeadSize + length + kFrameCheckSize;
  if (!payload && (frame.kind == FrameKind::kEvents || frame.kind == FrameKind::kCounters)) {
    at_ = end;
    frame.payload = {};
    return true;
  }
  if (!readAt(at_, kFrameHeadSize + length + kFrameCheckSize)) return false;
  const std::string_view bytes(buffer_);
  const std::string_view checked = bytes.substr(0, kFrameHeadSize + length);
  frame.check = frameCheck(checked);
  if (FrameReader(bytes.substr(checked.size())).u64() != frame.check) return false;
  frame.payload = checked.substr(kFrameHeadSize);
  at_ = end;
  return true;
}

// What the events of a run have set so far.
struct EventState {
  std::string day;
  int lastCallSection = -1;  // the section of the last call, or none
};

// One event of a block, as read.
struct Event {
  EventKind kind = EventKind::kDay;
  RecordSection section = RecordSection::kTaken;
  bool ofCall = false;
  bool marked = false;
  std::string_view first, second, third;
  int64_t number = 0;
};

// The tag's bits that each kind of event may carry.
bool tagFits(EventKind kind, uint8_t tag, unsigned section) {
  const uint8_t flags = tag & (kTagOfCall | kTagMarked);
  switch (kind) {
    case EventKind::kDay:
      return section == 0 && flags == 0;
    case EventKind::kCall:
      return flags == 0;
    case EventKind::kNewUser:
    case EventKind::kUpload:
      return (flags & kTagMarked) == 0;
    case EventKind::kDownload:
      return true;
  }
  return false;
}

bool readTag(FrameReader& in, Event& e) {
  const uint8_t tag = in.u8();
  const unsigned kind = tag & kTagKindMask;
  const unsigned section = (tag >> kTagSectionShift) & 0x3u;
  if (!in.ok() || kind < 1 || kind > 5 || section >= kRecordSections || (tag & 0x80) != 0)
    return false;
  e.kind = static_cast<EventKind>(kind);
  e.section = static_cast<RecordSection>(section);
  e.ofCall = (tag & kTagOfCall) != 0;
  e.marked = (tag & kTagMarked) != 0;
  return tagFits(e.kind, tag, section);
}

bool readEvent(FrameReader& in, Event& e) {
  if (!readTag(in, e)) return false;
  switch (e.kind) {
    case EventKind::kDay:
      e.first = in.text();
      break;
    case EventKind::kCall:
      e.first = in.text();
      e.number = in.i64();
      e.second = in.text();
      e.third = in.text();
      break;
    case EventKind::kUpload:
      e.first = in.text();
      e.second = in.text();
      break;
    case EventKind::kDownload:
      e.first = in.text();
      break;
    case EventKind::kNewUser:
      break;
  }
  return in.ok();
}

// Moves state past e; false when e names a call that is not there.
bool follow(EventState& state, const Event& e) {
  const int section = static_cast<int>(e.section);
  if (e.kind == EventKind::kDay) {
    state.day.assign(e.first);
  } else if (e.kind == EventKind::kCall) {
    state.lastCallSection = section;
  } else if (e.ofCall && state.lastCallSection != section) {
    return false;
  }
  return true;
}

void handOn(const Event& e, const std::string& day, RecordedEvents& to) {
  switch (e.kind) {
    case EventKind::kCall:
      to.call({std::string(e.first), e.number, std::string(e.second), day, std::string(e.third)});
      break;
    case EventKind::kNewUser:
      to.newUser(e.ofCall, {kNoCall, day});
      break;
    case EventKind::kUpload:
      to.upload(e.ofCall, {kNoCall, day, std::string(e.first), std::string(e.second)});
      break;
    case EventKind::kDownload:
      to.download(e.ofCall, {kNoCall, day, std::string(e.first), e.marked});
      break;
    case EventKind::kDay:
      break;
  }
}

// The events of one block, checked; those of the taken sections go to
// to (when given).
bool readBlock(std::string_view payload, EventState& state, uint8_t takenSections,
               RecordedEvents* to) {
  FrameReader in(payload);
  while (!in.atEnd()) {
    Event e;
    if (!readEvent(in, e) || !follow(state, e)) return false;
    if (to != nullptr && (takenSections & sectionBit(e.section)) != 0) handOn(e, state.day, *to);
  }
  return !payload.empty();
}

bool readHead(const Frame& frame, WaitingRun& run) {
  if (frame.kind != FrameKind::kHead) return false;
  FrameReader in(frame.payload);
  run.fields.runKey = in.text();
  run.fields.runDate = in.text();
  return in.ok() && in.atEnd();
}

bool flag(FrameReader& in) {
  const uint8_t value = in.u8();
  if (value > 1) in.fail();
  return value == 1;
}

void readFields(FrameReader& in, WaitingRun& run) {
  RunRecord& r = run.fields;
  r.ranAt = in.text();
  r.boardName = in.text();
  r.programVersion = in.text();
  const auto rule = resumeRuleFromValue(in.u8());
  if (!rule) in.fail();
  r.resumeRule = rule.value_or(RecordedResumeRule::kFirstRun);
  r.logFrom = in.u64();
  r.logTo = in.u64();
  r.logSize = in.u64();
  r.lastCaller = in.text();
  r.resumePosition = in.text();
  run.takenSections = in.u8();
  const uint8_t allSections = (1u << kRecordSections) - 1;
  if ((run.takenSections & ~allSections) != 0 ||
      (run.takenSections & sectionBit(RecordSection::kTaken)) == 0)
    in.fail();
}

// The counters of one block, checked; handed on to to (when given).
bool readCounterBlock(std::string_view payload, RecordedEvents* to) {
  FrameReader in(payload);
  RecordedCounter c;
  while (in.ok() && !in.atEnd()) {
    c.date = in.text();
    c.name = in.text();
    c.value = in.i64();
    if (in.ok() && to != nullptr) to->counter(c);
  }
  return in.ok() && !payload.empty();
}

// The blocks of a run: events, then counters; false for a block out of
// that order or that does not read back.
bool readRunBlock(const Frame& frame, EventState& state, bool& counters, uint8_t takenSections,
                  RecordedEvents* to) {
  if (frame.kind == FrameKind::kCounters) {
    counters = true;
    return readCounterBlock(frame.payload, to);
  }
  return frame.kind == FrameKind::kEvents && !counters &&
         readBlock(frame.payload, state, takenSections, to);
}

void readNetMail(FrameReader& in, RunRecord& r) {
  if (!flag(in)) return;
  RecordedNetMail f;
  for (std::string* t :
       {&f.lastRunDate, &f.lastRunTotal, &f.imported, &f.rejected, &f.routed, &f.passedOn})
    *t = in.text();
  r.netMail = std::move(f);
}

// chain: the run's chain as read, or none when its blocks were passed
// unread.
bool readTrailer(const Frame& frame, std::optional<uint64_t> chain, WaitingRun& run) {
  FrameReader in(frame.payload);
  readFields(in, run);
  readNetMail(in, run.fields);
  const uint64_t written = in.u64();
  return in.ok() && in.atEnd() && (!chain || written == *chain);
}

// One run from frames' offset on, up to and with its trailer.
bool readRun(FrameSource& frames, WaitingCheck check, WaitingRun& run) {
  uint64_t chain = 0;
  Frame frame;
  if (!frames.start(chain) || !frames.next(frame) || !readHead(frame, run)) return false;
  chain = frameChain(chain, frame.check);
  run.eventsFrom = frames.offset();
  EventState state;
  state.day = run.fields.runDate;
  const bool whole = check == WaitingCheck::kWhole;
  bool counters = false;
  for (;;) {
    if (!frames.next(frame, whole)) return false;
    if (frame.kind == FrameKind::kTrailer) break;
    if (frame.kind == FrameKind::kHead) return false;
    if (!whole) continue;
    if (!readRunBlock(frame, state, counters, 0, nullptr)) return false;
    chain = frameChain(chain, frame.check);
  }
  run.eventsTo = frame.start;
  return readTrailer(frame, whole ? std::optional<uint64_t>(chain) : std::nullopt, run);
}

}  // namespace

std::optional<std::vector<WaitingRun>> readWaitingRuns(ByteSource& file, WaitingCheck check) {
  FrameSource frames(file, 0);
  std::vector<WaitingRun> runs;
  while (!frames.atEnd()) {
    WaitingRun run;
    if (!readRun(frames, check, run)) return std::nullopt;
    runs.push_back(std::move(run));
  }
  if (runs.empty()) return std::nullopt;
  return runs;
}

namespace {

// The runs from frames' offset on, back to back to the file's end; none
// when one of them is not whole.
std::optional<std::vector<RunSpan>> runsToTheEnd(FrameSource& frames) {
  std::vector<RunSpan> spans;
  while (!frames.atEnd()) {
    const uint64_t from = frames.offset();
    WaitingRun run;
    if (!readRun(frames, WaitingCheck::kWhole, run)) return std::nullopt;
    spans.push_back({from, frames.offset(), std::move(run)});
  }
  return spans;
}

// The offset of the next magic in file from at on, or none; a failed
// read gives none.
std::optional<uint64_t> nextMagic(ByteSource& file, uint64_t at) {
  std::string buffer(1 << 16, '\0');
  const uint64_t size = file.size();
  while (at < size) {
    const size_t got = file.readAt(at, buffer.data(), buffer.size());
    if (file.failed() || got < kRunMagic.size()) return std::nullopt;
    const size_t found = std::string_view(buffer.data(), got).find(kRunMagic);
    if (found != std::string_view::npos) return at + found;
    // A magic may start in the last bytes read.
    at += got - (kRunMagic.size() - 1);
  }
  return std::nullopt;
}

}  // namespace

std::vector<RunSpan> intactRuns(ByteSource& file) {
  FrameSource frames(file, 0);
  std::vector<RunSpan> spans;
  uint64_t from = 0;
  for (;;) {
    if (frames.atEnd()) return spans;
    from = frames.offset();
    WaitingRun run;
    if (!readRun(frames, WaitingCheck::kWhole, run)) break;
    spans.push_back({from, frames.offset(), std::move(run)});
  }
  if (file.failed()) return spans;
  for (auto magic = nextMagic(file, from + 1); magic && !file.failed();
       magic = nextMagic(file, *magic + 1)) {
    FrameSource tail(file, *magic);
    if (const auto rest = runsToTheEnd(tail)) {
      spans.insert(spans.end(), rest->begin(), rest->end());
      break;
    }
  }
  return spans;
}

bool readRunEvents(ByteSource& file, const WaitingRun& run, RecordedEvents& events) {
  FrameSource frames(file, run.eventsFrom);
  EventState state;
  state.day = run.fields.runDate;
  Frame frame;
  bool counters = false;
  while (frames.offset() < run.eventsTo) {
    if (!frames.next(frame) || !readRunBlock(frame, state, counters, run.takenSections, &events))
      return false;
  }
  return frames.offset() == run.eventsTo;
}

}  // namespace kestrel
