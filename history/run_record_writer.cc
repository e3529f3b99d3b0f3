/*
 * Turns the events of one run into a stream of checked frames for the sink. The constructor sends
 * the magic, the version and the head; events and counters then gather in block_, which becomes a
 * frame when it is full or the kind of block changes. Each frame's check is folded into chain_,
 * and finish() stores that chain in the trailer, which ties the run's frames together in their
 * order. Calls must therefore come as events, counters, then finish().
 */
#include "history/run_record_writer.h"

#include <utility>

namespace kestrel {
namespace {

// The fields carry no names or tags, so their order here is the format: a reader must take them in
// the same order.
void writeFields(FrameWriter& w, const RunRecord& r, uint8_t takenSections) {
  w.text(r.ranAt);
  w.text(r.boardName);
  w.text(r.programVersion);
  w.u8(static_cast<uint8_t>(r.resumeRule));
  w.u64(r.logFrom);
  w.u64(r.logTo);
  w.u64(r.logSize);
  w.text(r.lastCaller);
  w.text(r.resumePosition);
  w.u8(takenSections);
}

void writeNetMail(FrameWriter& w, const std::optional<RecordedNetMail>& netMail) {
  // This byte tells a reader whether the six texts follow; without net mail nothing else is
  // written.
  w.u8(netMail ? 1 : 0);
  if (!netMail) return;
  for (const std::string* t : {&netMail->lastRunDate, &netMail->lastRunTotal, &netMail->imported,
                               &netMail->rejected, &netMail->routed, &netMail->passedOn})
    w.text(*t);
}

}  // namespace

RunRecordWriter::RunRecordWriter(Sink sink, std::string_view runKey, std::string_view runDate)
    : sink_(std::move(sink)), writtenDay_(runDate) {
  std::string start(kRunMagic);
  FrameWriter(start).u32(kRunFormatVersion);
  // The chain starts from the magic and version, which are sent bare and not as a frame.
  chain_ = frameCheck(start);
  sink_(start);
  std::string head;
  FrameWriter w(head);
  w.text(runKey);
  w.text(runDate);
  frame(FrameKind::kHead, head);
  // Events given before any day() belong to the run's date, which the head already holds, so they
  // need no day entry.
  day_ = writtenDay_;
}

void RunRecordWriter::day(std::string_view date) { day_.assign(date); }

void RunRecordWriter::event(EventKind kind, RecordSection section, uint8_t flags) {
  // The size is tested before an event is added, never within one, so a block may pass
  // kEventBlockSize by its last event but no event is split over two frames.
  if (blockKind_ != FrameKind::kEvents || block_.size() >= kEventBlockSize) closeBlock();
  blockKind_ = FrameKind::kEvents;
  FrameWriter w(block_);
  if (day_ != writtenDay_) {
    w.u8(static_cast<uint8_t>(EventKind::kDay));
    w.text(day_);
    // Kept when a block closes, so a new block does not repeat the day: a reader must carry it
    // over from the block before.
    writtenDay_ = day_;
  }
  w.u8(static_cast<uint8_t>(static_cast<uint8_t>(kind) |
                            (static_cast<unsigned>(section) << kTagSectionShift) | flags));
}

void RunRecordWriter::call(RecordSection section, std::string_view callerText, int64_t callerNumber,
                           std::string_view userName, std::string_view time) {
  event(EventKind::kCall, section, 0);
  FrameWriter w(block_);
  w.text(callerText);
  w.i64(callerNumber);
  w.text(userName);
  w.text(time);
}

void RunRecordWriter::newUser(RecordSection section, bool ofCall) {
  event(EventKind::kNewUser, section, ofCall ? kTagOfCall : 0);
}

void RunRecordWriter::upload(RecordSection section, bool ofCall, std::string_view fileName,
                             std::string_view description) {
  event(EventKind::kUpload, section, ofCall ? kTagOfCall : 0);
  FrameWriter w(block_);
  w.text(fileName);
  w.text(description);
}

void RunRecordWriter::download(RecordSection section, bool ofCall, std::string_view fileName,
                               bool marked) {
  event(EventKind::kDownload, section,
        static_cast<uint8_t>((ofCall ? kTagOfCall : 0) | (marked ? kTagMarked : 0)));
  FrameWriter(block_).text(fileName);
}

void RunRecordWriter::counter(std::string_view date, std::string_view name, int64_t value) {
  if (blockKind_ != FrameKind::kCounters || block_.size() >= kEventBlockSize) closeBlock();
  blockKind_ = FrameKind::kCounters;
  FrameWriter w(block_);
  w.text(date);
  w.text(name);
  w.i64(value);
}

void RunRecordWriter::closeBlock() {
  if (block_.empty()) return;
  frame(blockKind_, block_);
  block_.clear();
}

void RunRecordWriter::finish(const RunRecord& record, uint8_t takenSections) {
  // The last block must go out first, or the chain stored below would not cover it.
  closeBlock();
  std::string trailer;
  FrameWriter w(trailer);
  writeFields(w, record, static_cast<uint8_t>(takenSections | sectionBit(RecordSection::kTaken)));
  writeNetMail(w, record.netMail);
  // Covers everything up to the trailer; the trailer's own check is folded in only afterwards, by
  // frame().
  w.u64(chain_);
  frame(FrameKind::kTrailer, trailer);
}

void RunRecordWriter::frame(FrameKind kind, std::string_view payload) {
  frame_.clear();
  FrameWriter w(frame_);
  w.u8(static_cast<uint8_t>(kind));
  w.u32(static_cast<uint32_t>(payload.size()));
  frame_.append(payload);
  // Taken over the kind, the length and the payload, so damage to any of them shows.
  const uint64_t check = frameCheck(frame_);
  w.u64(check);
  chain_ = frameChain(chain_, check);
  sink_(frame_);
}

}  // namespace kestrel
