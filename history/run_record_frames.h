// The pieces of the file of waiting runs ("kestrel.run") that its writer
// and its reader share. Little-endian throughout. A file holds one or
// more runs back to back, oldest first; each run is
//
//   8 bytes  "KESHRUN\n"
//   u32      format version, 2
//   frames   a head, event blocks, counter blocks, a trailer, each
//              u8 kind, u32 payload length, payload,
//              u64 check (frameCheck) of the kind, the length and the payload
//
// The head (kind 1): text runKey, text runDate.
// An event block (kind 2): events back to back, in the order of the log;
// no event is split between blocks. Each event is a u8 tag, then:
//   day        text date (YYYY-MM-DD): the day of every event after it
//   call       text callerText, i64 callerNumber, text userName, text time
//   new user   nothing more
//   upload     text fileName, text description
//   download   text fileName
// The tag's bits 0-2 are the kind of event (1 to 5 in the order above),
// bits 3-4 its section (RecordSection; 0 for a day), bit 5 "of the call
// before it" (the last call of the same section belongs to it; new users,
// uploads and downloads only), bit 6 "marked" (downloads only). Until the
// first day, the day is the run's date.
// A counter block (kind 4): the run's counters of the sections it took,
// one a day and name, each text date, text name, i64 value; they follow
// the last event block.
// The trailer (kind 3): text ranAt, boardName, programVersion; u8
// resumeRule; u64 logFrom, logTo, logSize; text lastCaller,
// resumePosition; u8 the sections taken (a bit a section; the taken
// section always); u8 netMail present (0 or 1), followed when 1 by its
// six texts; u64 the run's chain: frameChain over the checks of the magic
// and version and of every frame before the trailer, in order.
// A text is a LEB128 length and that many bytes.
//
// A run is whole only with its trailer: one cut short anywhere, a check
// that does not match, or a frame out of its place is refused.
#ifndef KESTREL_HISTORY_RUN_RECORD_FRAMES_H_
#define KESTREL_HISTORY_RUN_RECORD_FRAMES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestrel {

inline constexpr std::string_view kRunMagic = "KESHRUN\n";
inline constexpr uint32_t kRunFormatVersion = 2;
inline constexpr size_t kRunStartSize = 8 + 4;
inline constexpr size_t kFrameHeadSize = 1 + 4;
inline constexpr size_t kFrameCheckSize = 8;
// An event or counter block is closed once it holds this much.
inline constexpr size_t kEventBlockSize = 64 * 1024;

enum class FrameKind : uint8_t { kHead = 1, kEvents = 2, kTrailer = 3, kCounters = 4 };

// Where the lines of an event lie in the pass: taken as the pass went,
// held apart, or the lead-in before the log's first caller record. In the
// log these come in the order lead-in, held apart, taken, and the tally
// takes either the taken lines or the other two (or the held apart only).
enum class RecordSection : uint8_t { kTaken = 0, kHeldApart = 1, kLeadIn = 2 };
inline constexpr int kRecordSections = 3;
inline constexpr uint8_t sectionBit(RecordSection section) {
  return static_cast<uint8_t>(1u << static_cast<unsigned>(section));
}

enum class EventKind : uint8_t { kDay = 1, kCall = 2, kNewUser = 3, kUpload = 4, kDownload = 5 };
inline constexpr uint8_t kTagKindMask = 0x07;
inline constexpr unsigned kTagSectionShift = 3;
inline constexpr uint8_t kTagOfCall = 0x20;
inline constexpr uint8_t kTagMarked = 0x40;

// The check of one frame's bytes (kind, length and payload), a word at a
// time: it tells a changed or cut frame from the one written.
uint64_t frameCheck(std::string_view bytes);
// The run's chain so far, with the next frame's check added.
uint64_t frameChain(uint64_t chain, uint64_t check);

// Appends values in the file's encoding.
class FrameWriter {
 public:
  explicit FrameWriter(std::string& out) : out_(out) {}
  void fixed(uint64_t value, int bytes);
  void u8(uint8_t value) { out_.push_back(static_cast<char>(value)); }
  void u32(uint32_t value) { fixed(value, 4); }
  void u64(uint64_t value) { fixed(value, 8); }
  void i64(int64_t value) { fixed(static_cast<uint64_t>(value), 8); }
  void text(std::string_view value);

 private:
  std::string& out_;
};

// Reads values in the file's encoding from a frame's payload; any read
// past its end fails the reader for good (and gives 0 or empty).
class FrameReader {
 public:
  explicit FrameReader(std::string_view in) : in_(in) {}
  uint64_t fixed(int bytes);
  uint8_t u8() { return static_cast<uint8_t>(fixed(1)); }
  uint32_t u32() { return static_cast<uint32_t>(fixed(4)); }
  uint64_t u64() { return fixed(8); }
  int64_t i64() { return static_cast<int64_t>(fixed(8)); }
  std::string_view text();
  void fail() { ok_ = false; }
  bool ok() const { return ok_; }
  bool atEnd() const { return at_ == in_.size(); }

 private:
  bool has(size_t bytes);
  std::string_view in_;
  size_t at_ = 0;
  bool ok_ = true;
};

}  // namespace kestrel

#endif
