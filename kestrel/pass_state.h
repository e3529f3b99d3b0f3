// The pass state "kestrel.pas": what the caller-log pass had worked out
// when it reached the resume position, so that a later run over the same
// log grown starts its pass there instead of at the log's first line.
//
// It is committed with the tally, the marker and the position
// (tally_commit.h), and taken as of the last complete line: an unfinished
// last line, or a caller record or upload line whose second line had not
// come yet, is left for the next run to work out. A run uses it only when
// it is whole (its version word and checksum hold), was taken at the
// stored position of the log that the run reads, and under the
// configuration lines it depends on; otherwise the pass reads the log
// from its first line.
//
// Layout: "KESPAS2", the uploads rows (each upload's pair after a line
// "row <ANSI length> <plain length>"), the fields as text, a line giving
// where the fields start, and a last line with the checksum of all
// before it. The rows come first so that the pass can write them as it
// goes and a later run read them back in a stream: no run holds them.
#ifndef KESTREL_KESTREL_PASS_STATE_H_
#define KESTREL_KESTREL_PASS_STATE_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bulletins/activity_counters.h"
#include "platform/byte_source.h"
#include "platform/files.h"
#include "platform/result.h"
#include "platform/status.h"

namespace kestrel {

// What the tally keeps of the caller records met so far.
struct CallerState {
  bool seenCaller = false;
  int32_t firstCaller = 0;
  int32_t currentCaller = 0;
  std::string lastCallerText;
  bool operator==(const CallerState&) const = default;
};

// A line whose second line the pass was still waiting for.
enum class PendingLine { kNone, kCallerRecord, kUpload };

struct PassState {
  // Where the pass stopped, and the position's checksums there.
  uint64_t offset = 0;
  uint64_t headChecksum = 0;
  uint64_t tailChecksum = 0;
  // The configuration the pass ran under (passSettings).
  std::string settings;
  std::string periodStartDate;
  ActivityCounters counters;
  CallerState callers;
  // The latest caller record's second line, as read.
  std::string recordLine;
  PendingLine pending = PendingLine::kNone;
  uint64_t pendingOffset = 0;   // where the waiting line starts
  std::string pendingFileName;  // of a waiting upload line
  bool endedByCtrlZ = false;    // a Ctrl-Z stands at offset
  // Where the uploads bulletin's rows so far lie in a stored state
  // (read back by forEachStoredRow); set by readStoredPassState.
  uint64_t rowsEnd = 0;
};

// The uploads rows of one upload line: its ANSI row and its plain row
// (each empty when its form is off).
struct UploadRowPair {
  std::string_view ansi;
  std::string_view plain;
};

// The configuration lines a pass state depends on, as one text: which
// uploads forms are on and whether the counters of the rules are counted.
std::string passSettings(bool countEvents, bool uploadsAnsi, bool uploadsPlain);

// Writes a state file as the pass goes: its rows as they are written
// into the bulletin, so that no row is held in memory, then its fields
// when the pass has finished (finish). The file is one replaced whole: it
// appears under its name only at commit(), and a writer dropped before
// that leaves nothing.
class PassStateWriter {
 public:
  static Result<std::unique_ptr<PassStateWriter>> open(const std::string& path);
  explicit PassStateWriter(std::unique_ptr<OutputFile> file);
  ~PassStateWriter();
  void addRow(const UploadRowPair& row);
  // Writes the fields and the checksum after the rows.
  void finish(const PassState& state);
  // Puts the finished file in place; its write failure otherwise.
  Status commit();

 private:
  struct Checksum;
  void write(std::string_view bytes);
  std::unique_ptr<OutputFile> file_;
  std::unique_ptr<Checksum> checksum_;
};

// The stored state in file when it is whole (its version word, checksum
// and layout hold); none otherwise, also when file cannot be read. The
// file is read in a stream, never whole.
std::optional<PassState> readStoredPassState(ByteSource& file);

// Hands each stored upload row pair of state, read from file in a
// stream, to take. False when a read failed.
bool forEachStoredRow(ByteSource& file, const PassState& state,
                      const std::function<void(const UploadRowPair&)>& take);

// The whole bytes of a state with the given rows, and what they read back
// as (for the tests).
std::string encodePassState(const PassState& state, const std::vector<UploadRowPair>& rows = {});
std::optional<PassState> parsePassState(std::string_view bytes);

// The contents of the pass state file when a run keeps no state (the
// next run then reads the log from its first line).
std::string noPassState();

}  // namespace kestrel

#endif
