// The downloads bulletin: the tally in four columns, sorted by kesorder
// on request, after which the working tally becomes "kestally.dat".
#ifndef KESTREL_KESTREL_DOWNLOADS_BULLETIN_H_
#define KESTREL_KESTREL_DOWNLOADS_BULLETIN_H_

#include <string_view>

#include "board/status.h"
#include "kestrel/tally_keeper.h"

namespace kestrel {

struct RunState;

// Saves the working tally, sorts it when the sort option is 'S', writes
// the plain (line 10) and ANSI (line 9) bulletin files that are not NONE
// (left open in the run state), and puts the tally in place with the new
// resume marker and position staged. A bulletin file that cannot be created is returned
// for the open-failure stop; a tally that cannot be saved is reported and
// sets state.writeFailed, and the bulletin then lists the run's counts.
Status writeDownloadsBulletin(RunState& state, std::string_view periodEndDate,
                              const TallySorter& sorter = sortWithKesorder);

}  // namespace kestrel

#endif
