// The line classifier of the caller log: turns event lines into the
// activity counters and hands download lines to the download tally.
#ifndef KESTREL_KESTREL_LOG_CLASSIFIER_H_
#define KESTREL_KESTREL_LOG_CLASSIFIER_H_

#include <string_view>

#include "bulletins/activity_counters.h"
#include "bulletins/log_scan.h"
#include "bulletins/rule_counts.h"
#include "kestrel/tally_keeper.h"

namespace kestrel {

class RunHistory;

// Where a classified line goes: the counters (noted, raised when they are
// settled) while the statistics bulletin is on, the tally's download lines while the tally is on,
// the run's record for the history while the board keeps one (only with the tally); null for what
// is off.
struct LineTargets {
  RuleCounts* counters = nullptr;
  TallyKeeper* tally = nullptr;
  RunHistory* history = nullptr;
};

// Classifies one caller-log line, its end of line included, as the pass
// read it: hands a line holding "  Downloaded " to targets.tally and
// raises targets.counters, each unless it is null. Counters stop at their
// limits.
void classifyLogLine(const LineTargets& targets, std::string_view line);
// Hands the scanned line to targets.history (not null).
void recordLogLine(const LineTargets& targets, std::string_view line, LogLineScan scan);
// The same with the scan of the line already made: inline, as the pass
// classifies every line of the log.
inline void classifyLogLine(const LineTargets& targets, std::string_view line, LogLineScan scan) {
  if (targets.history != nullptr) recordLogLine(targets, line, scan);
  if (targets.tally != nullptr && scan.isDownloadLine())
    targets.tally->downloadLine(line, scan.isMarkedDownloadLine());
  if (targets.counters != nullptr) targets.counters->note(scan);
}

}  // namespace kestrel

#endif
