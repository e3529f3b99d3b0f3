// One run of kestrel over its board (runBoard), step by step, after the
// start-up screen and the command line (kestrel.h). Each step takes what it needs
// and gives back what it made; a step that can stop the run gives back a
// Result, and the driver alone acts on it.
//
// The steps, in their order (runBoard, and for line 2's log
// runCallerLogSteps):
//   configuration   the 16 lines (readRunConfiguration);
//   lock            one run per board directory (acquireRunLock);
//   caller log      when line 2 is not NONE: the log and its first line,
//                   the statistics bulletin opened, the tally prepared
//                   (TallyKeeper::prepare), the uploads bulletin opened,
//                   the pass (runCallerLogPass: counters, period dates,
//                   uploads rows, download lines counted), the statistics
//                   bulletin written, and while the tally is on the working
//                   copy staged and sorted, the downloads bulletin written
//                   and the new marker and position staged beside it;
//   net-mail        its bulletin opened and, when line 11 is on, written;
//   commit          the tally with its marker and position
//                   (TallyKeeper::commit), after the last input was read,
//                   and when the board keeps a history the run's record
//                   staged with them (TallyKeeper::stageRuns);
//   history         the runs waiting in "kestrel.run" recorded in the
//                   history (recordWaitingRuns): one that cannot be costs
//                   the run its exit code 0, and waits for the next;
//   companions      kesfresh, then kesrecnt;
//   publish         every bulletin put in place together
//                   (publishBulletins), in one fixed order.
// A step that stops the run (an open or read failure, the lock) shows its
// failure; the tally then abandons what it made and every bulletin opened
// so far is dropped, so a run that stops changes no bulletin and no kept
// file. A failure that the run goes on after (a tally file or a bulletin
// that could not be written in full) is shown when it happens, and the run
// ends with exit code 1.
//
// A new bulletin is one step here (open, write) and one more entry in the
// publishing; a file kept with the tally is staged and committed by the
// tally (tally_keeper.h).
#ifndef KESTREL_KESTREL_RUN_DRIVER_H_
#define KESTREL_KESTREL_RUN_DRIVER_H_

#include <optional>
#include <string>

#include "console/console.h"
#include "kestrel/tally_keeper.h"
#include "platform/status.h"

namespace kestrel {

// What a run is asked to do.
struct RunRequest {
  // As the command line gave it; the companions receive it unchanged.
  std::string configurationPath;
  // The option's first character was S (upper or lower case).
  bool sort = false;
  TallySorter sorter = sortWithKesorder;
  // The board's history file (KESTREL_HISTORY); none keeps no history.
  std::optional<std::string> historyFile = std::nullopt;
};

// What a run did.
struct RunOutcome {
  int exitCode = 0;
  // The failure that stopped the run; ok for a run that went through all
  // its steps (its companions and some writes may still have failed).
  Status stop = Status::ok();
  // No tally file or bulletin failed to be written in full.
  bool wroteAll = true;
  // One line for each companion that could not be started or ended with a
  // non-zero code.
  std::string companionFailures;
  // The history could not record the run (which waits for the next run):
  // the line naming the history file and why; before it, the line of a
  // damaged file of waiting runs that the commit set aside. Empty when
  // there was neither.
  std::string historyFailure;
  // The tally as the run left it.
  ResumeRule rule = ResumeRule::kMarkerCaller;
  int32_t downloadTotal = 0;
  // Where the caller-log pass began to read: 0 for the whole log, or the
  // stored position of a night that read only what was new.
  uint64_t passReadFrom = 0;
};

// One run of the board, in the current directory, after the start-up
// screen and the command line.
RunOutcome runBoard(const RunRequest& request, Console& console);

}  // namespace kestrel

#endif
