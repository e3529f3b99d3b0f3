// The download tally kept from run to run in "kestally.dat", and the
// resume marker in "kestrel.dat" that says where the previous run ended.
#ifndef KESTREL_BULLETINS_DOWNLOAD_TALLY_H_
#define KESTREL_BULLETINS_DOWNLOAD_TALLY_H_

#include <cstdint>
#include <string_view>

#include "common/status.h"

namespace kestrel {

struct RunState;

// The tally's part of the run state.
struct DownloadTally {
  bool firstRun = false;     // "kestally.dat" did not exist at the start
  bool tallyActive = false;  // download lines are tallied only while set
  int32_t downloadTotal = 0;
  bool totalSummed = false;
};

// Chooses and opens the working tally file; sets firstRun and tallyActive.
Status prepareDownloadTally(RunState& state);
// Sets state.resumeMarkerText from "kestrel.dat" (empty when missing).
void readResumeMarker(RunState& state);
// Called by the classifier for every line holding "  Downloaded ".
void tallyDownloadLine(RunState& state, std::string_view line);
// Writes state.lastCallerNumberText as the new resume marker. False when
// "kestrel.dat" could not be written.
bool storeResumeMarker(RunState& state);

}  // namespace kestrel

#endif
