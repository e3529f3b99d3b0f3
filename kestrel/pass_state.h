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
// The uploads bulletin's rows so far are not in it: they are in files of
// their own that only grow (uploads_rows.h), whose valid length and
// checksum the state records, so that a night appends its new rows
// instead of writing all of them again.
//
// Layout: "KESPAS3", the fields as text (one line each), and a last line
// with the checksum of all before it.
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

// How much of a form's uploads rows file holds the rows of the state,
// and their checksum (stream_checksum.h). kept is false for a form whose
// rows the state does not keep (its line is NONE).
struct RowsMark {
  bool kept = false;
  uint64_t length = 0;
  uint64_t checksum = 0;
  bool operator==(const RowsMark&) const = default;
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
  // The uploads rows files, ANSI form then plain form.
  std::array<RowsMark, 2> rows;
};

// The configuration lines a pass state depends on, as one text: which
// uploads forms are on and whether the counters of the rules are counted.
std::string passSettings(bool countEvents, bool uploadsAnsi, bool uploadsPlain);

// The bytes of a state file, and the state they read back as: none
// unless they are whole (version word, layout, checksum).
std::string encodePassState(const PassState& state);
std::optional<PassState> parsePassState(std::string_view bytes);

// The state stored in the file at path when it is whole; none otherwise,
// also when the file cannot be read.
std::optional<PassState> readStoredPassState(const std::string& path);

// The contents of the pass state file when a run keeps no state (the
// next run then reads the log from its first line).
std::string noPassState();

}  // namespace kestrel

#endif
