#include "kestrel/log_classifier.h"

#include "kestrel/run_history.h"
#include "kestrel/tally_keeper.h"

namespace kestrel {

void classifyLogLine(const LineTargets& targets, std::string_view line) {
  classifyLogLine(targets, line, scanLogLine(line));
}

void classifyLogLine(const LineTargets& targets, std::string_view line, LogLineScan scan) {
  if (targets.history != nullptr) targets.history->line(targets.tally->shareOfLine(), line, scan);
  if (targets.tally != nullptr && scan.isDownloadLine())
    targets.tally->downloadLine(line, scan.isMarkedDownloadLine());
  if (targets.counters != nullptr) targets.counters->note(scan);
}

}  // namespace kestrel
