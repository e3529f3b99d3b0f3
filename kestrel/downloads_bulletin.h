// The downloads bulletin: the tally in four columns, sorted by kesorder
// on request, after which the working tally becomes "kestally.dat".
#ifndef KESTREL_KESTREL_DOWNLOADS_BULLETIN_H_
#define KESTREL_KESTREL_DOWNLOADS_BULLETIN_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/status.h"
#include "common/tally_record.h"

namespace kestrel {

struct RunState;

// Saves the working tally, sorts it when the sort option is 'S', writes
// the plain (line 10) and ANSI (line 9) bulletin files that are not NONE
// (left open in the run state), and puts the tally in place with the new
// resume marker staged. A bulletin file that cannot be created is returned
// for the open-failure stop; a tally that cannot be saved is reported and
// sets state.writeFailed, and the bulletin then lists the run's counts.
Status writeDownloadsBulletin(RunState& state, std::string_view periodEndDate);

enum class DownloadsForm { kAnsi, kPlain };

// One form of the bulletin, in code page 437 with "\n" line ends: the
// header, a cell per record (four a row), the filler of a partly filled
// last row, and the footer with the date and the total.
std::string downloadsBulletinText(DownloadsForm form, const std::vector<TallyRecord>& records,
                                  std::string_view periodEndDate, int32_t downloadTotal);

}  // namespace kestrel

#endif
