// The end of a run's tally: the working tally written out in full, sorted
// on request, and put in place as "kestally.dat" together with the new
// resume marker (resume_marker.h).
//
// Every failure shows the write-failure message for the file, marks the
// run as failed (exit code 1) and leaves "kestally.dat" and "kestrel.dat"
// as they were (in a first run, "kestally.dat" as far as it got), so the
// next run tallies the same callers again and counts each download once.
#ifndef KESTREL_KESTREL_TALLY_COMMIT_H_
#define KESTREL_KESTREL_TALLY_COMMIT_H_

#include <functional>
#include <string>

namespace kestrel {

struct RunState;
struct DownloadTally;

// "kestally.new" in a later run, "kestally.dat" in a first run.
const char* workingTallyName(const DownloadTally& tally);

// Writes the in-memory tally to the working file, flushed to disk (in a
// first run through a temporary file, so "kestally.dat" is always whole).
// False after a reported failure.
bool saveWorkingTally(RunState& state);

// Sorts the tally file at the path; kesorder as a companion program.
using TallySorter = std::function<void(const std::string& path)>;
void sortWithKesorder(const std::string& path);

// Runs the sorter on the saved working file and reads the result back into
// the tally; a sorter that could not run leaves the file in its order.
// False after a reported failure to read the file back.
bool sortWorkingTally(RunState& state, const TallySorter& sorter = sortWithKesorder);

// Stages the new marker with the fingerprint of the saved tally, then, in
// a later run, renames "kestally.new" over "kestally.dat". The marker is
// put in place later by storeResumeMarker.
void commitTally(RunState& state);

}  // namespace kestrel

#endif
