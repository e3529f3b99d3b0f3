// What one kestrel run must leave in "kestally.dat" and "kestrel.dat",
// worked out from the caller log by the tally rules alone, written
// without the suite's pass, classifier or tally code:
//   - the log is read in parts of 256 characters; its first part gives
//     the period start date, and is a part of the pass only when it holds
//     "CALLER #";
//   - a part holding "CALLER #" starts a caller record (its number is
//     every non-blank character after the mark, at most 50); the part
//     after it, and the part after one holding "Uploaded", are read as
//     that record's second line or the description, never as a record;
//   - a part holding "  Downloaded " counts for the file after its last
//     backslash (up to a blank, the line end or a zero byte, at most 13
//     bytes) when the tally is active and the caller's number is not the
//     marker's; the tally of a later run becomes active at the first
//     caller whose number is the marker's;
//   - the last part, when the log ends after it without a line end and
//     without a Ctrl-Z, is still being written: no download counts from
//     it (it may still be a caller record).
#ifndef KESTREL_FUZZ_TALLY_MODEL_H_
#define KESTREL_FUZZ_TALLY_MODEL_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel::fuzz {

struct TallyExpectation {
  std::string tallyBytes;        // "kestally.dat" after the run
  std::string lastCallerNumber;  // "kestrel.dat" after the run, less its line end
  int64_t downloadTotal = 0;     // the downloads bulletin's footer
};

// firstRun: no "kestally.dat" before the run; oldTally its bytes
// otherwise. markerText: "kestrel.dat"'s first line as the run reads it.
TallyExpectation expectedTally(std::string_view log, bool firstRun, std::string_view oldTally,
                               std::string_view markerText);

}  // namespace kestrel::fuzz

#endif
