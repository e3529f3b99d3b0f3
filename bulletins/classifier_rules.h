// The rules by which caller-log lines are counted as the events that the
// statistics bulletin shows: each text of the host's log and the counter
// it changes.
#ifndef KESTREL_BULLETINS_CLASSIFIER_RULES_H_
#define KESTREL_BULLETINS_CLASSIFIER_RULES_H_

#include <cstdint>
#include <span>
#include <string_view>

#include "bulletins/activity_counters.h"

namespace kestrel {

// One rule: a line that holds text (and alsoText, when that is not empty)
// changes counter by change. A line counts once however often it holds
// the text. Every rule's text is its own; an alsoText may be shared.
struct ClassifierRule {
  std::string_view text;
  std::string_view alsoText;
  int32_t ActivityCounters::*counter;
  int32_t change;
};

// The texts of the two download rules: a line holding the first is a
// download; one holding the second, a marked download, holds the first
// too and is not counted as a file downloaded. The download tally reads
// both kinds of line.
inline constexpr std::string_view kDownloadedText = "  Downloaded ";
inline constexpr std::string_view kMarkedDownloadText = "  Downloaded >> ";

// The rules in their fixed order: a counter the statistics bulletin
// shows is raised by one or more rows of this table.
std::span<const ClassifierRule> classifierRules();

}  // namespace kestrel

#endif
