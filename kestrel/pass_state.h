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
#ifndef KESTREL_KESTREL_PASS_STATE_H_
#define KESTREL_KESTREL_PASS_STATE_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "bulletins/activity_counters.h"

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
  // The uploads bulletin's rows so far, ANSI form then plain form (each
  // empty when its form is off).
  std::array<std::string, 2> uploadRows;
};

// The configuration lines a pass state depends on, as one text: which
// uploads forms are on and whether the counters of the rules are counted.
std::string passSettings(bool countEvents, bool uploadsAnsi, bool uploadsPlain);

std::string encodePassState(const PassState& state);
// None for anything but what encodePassState wrote (damaged, cut, of
// another version).
std::optional<PassState> parsePassState(std::string_view bytes);

// The contents of the pass state file when a run keeps no state (the
// next run then reads the log from its first line).
std::string noPassState();

}  // namespace kestrel

#endif
