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
//
// A form whose bytes would be those the last committed run wrote (the
// same staged tally, period end date, total and form, kestrel.bul says)
// is left in place as it is, when the file there is still those bytes
// (bulletin_record.h); a night with nothing new writes no downloads
// bulletin. What the run wrote or left is handed to the tally as the
// record to stage with the marker.
Result<BulletinPair> writeDownloadsBulletin(const RunConfiguration& configuration,
                                            TallyKeeper& tally, std::string_view periodEndDate,
                                            Console& console);

}  // namespace kestrel

#endif
