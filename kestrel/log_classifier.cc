/*
 * Holds the classifier entry that scans the line itself, and the history step kept out of the
 * inline overload.
 */
#include "kestrel/log_classifier.h"

#include "kestrel/run_history.h"

namespace kestrel {

void classifyLogLine(const LineTargets& targets, std::string_view line) {
  classifyLogLine(targets, line, scanLogLine(line));
}

// The tally is used without a test, so a set history requires a set tally. The inline classifier
// calls this before downloadLine() gets the same line.
void recordLogLine(const LineTargets& targets, std::string_view line, LogLineScan scan) {
  targets.history->line(targets.tally->shareOfLine(), line, scan);
}

}  // namespace kestrel
