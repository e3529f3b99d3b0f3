// The board's history at the end of a run: the run's record made from
// what the pass gathered and what the tally decided, staged with the
// tally, and the waiting runs recorded once the tally is committed.
#ifndef KESTREL_KESTREL_RUN_RECORDING_H_
#define KESTREL_KESTREL_RUN_RECORDING_H_

#include <memory>
#include <optional>
#include <string>

#include "history/history_status.h"
#include "history/run_record.h"
#include "kestrel/netmail_capture.h"
#include "kestrel/run_configuration.h"
#include "kestrel/run_history.h"
#include "kestrel/tally_keeper.h"

namespace kestrel {

// Today's date, YYYY-MM-DD, and the time now, YYYY-MM-DD HH:MM:SS, by the
// local clock.
std::string localDateToday();
std::string localTimeNow();

// The rule of the history's runs table for the tally's resume rule.
RecordedResumeRule historyRuleOf(const TallyKeeper& tally);

// Where the last recorded run ended, for a tally whose marker and
// position are gone: the newest run waiting in "kestrel.run", else the
// history's last run; none when "kestrel.run" stands but its newest run
// does not read back (the history's last is older than the runs that
// wait). Empty (no source) without a history.
RecordedResumeSource recordedResumeSource(const std::optional<std::string>& historyFile);

// Ends this run's record, after the pass's end: what history wrote, the
// span and rule of the tally, the board's name and the net-mail figures
// as the run read them (none when it read no net-mail log). The staged
// file of waiting runs comes back finished, for TallyKeeper::stageRuns.
Result<std::unique_ptr<OutputFile>> finishRunRecord(RunHistory& history, const TallyKeeper& tally,
                                                    const RunConfiguration& configuration,
                                                    const std::optional<NetMailCapture>& netMail);

// Records the runs waiting in "kestrel.run" into the history at
// historyFile, and removes the file when all are in; without the file,
// does nothing. A failure leaves
// the file for the next run and names the history file and the reason.
HistoryStatus recordWaitingRuns(const std::string& historyFile);

// The line's failure of a run whose commit set a damaged "kestrel.run"
// aside under the name setAside: it names "kestrel.run", why and where
// it went.
HistoryStatus setAsideFailure(const std::string& setAside);

// For kestrel --check: the line that tells the history's state, without
// changing anything; usable is false when a run could not record in it.
// A "kestrel.run" that does not read back whole is a problem of its own,
// and the files that runs set aside are named in a line.
struct HistoryProbe {
  bool usable = true;
  std::string line;
  std::string waitingProblem;  // "PROBLEM waiting runs ...", or empty
  std::string setAside;        // "Damaged waiting runs set aside: ...", or empty
};
HistoryProbe probeHistory(const std::optional<std::string>& historyFile);

}  // namespace kestrel

#endif
