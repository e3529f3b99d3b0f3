// The downloads bulletin: the tally in four columns, sorted by kesorder
// on request.
#ifndef KESTREL_KESTREL_DOWNLOADS_BULLETIN_H_
#define KESTREL_KESTREL_DOWNLOADS_BULLETIN_H_

#include <string_view>

#include "console/console.h"
#include "kestrel/bulletin_pair.h"
#include "kestrel/run_configuration.h"
#include "kestrel/tally_keeper.h"
#include "platform/result.h"
#include "platform/status.h"

namespace kestrel {

// Stages the working tally and, when sort is asked for, shows "Sorting
// Download Data......Hang on a Minute!" and sorts it. A failure is the
// write failure of the working copy: the run goes on, and the bulletin
// lists the run's counts in file order.
Status stageDownloadTally(TallyKeeper& tally, bool sort, Console& console,
                          const TallySorter& sorter = sortWithKesorder);

// Opens the plain (line 10) and ANSI (line 9) forms that are not NONE,
// shows "Creating Downloads Files <line 10> and <line 9>..." and lists the
// tally in each. A form that cannot be opened is the failure.
Result<BulletinPair> writeDownloadsBulletin(const RunConfiguration& configuration,
                                            const TallyKeeper& tally,
                                            std::string_view periodEndDate, Console& console);

}  // namespace kestrel

#endif
