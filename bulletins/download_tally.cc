#include "bulletins/download_tally.h"

#include "bulletins/run_state.h"

namespace kestrel {

// The tally is not built yet: these keep the run's order of steps.
Status prepareDownloadTally(RunState&) { return Status::ok(); }
void readResumeMarker(RunState&) {}
void tallyDownloadLine(RunState&, std::string_view) {}
bool storeResumeMarker(RunState&) { return true; }

}  // namespace kestrel
