// The statistics bulletin: the period's activity counts in a two-column
// box under the BBS name, as an ANSI form and a plain form.
#ifndef KESTREL_KESTREL_STATISTICS_BULLETIN_H_
#define KESTREL_KESTREL_STATISTICS_BULLETIN_H_

#include <string_view>

namespace kestrel {

struct RunState;

// Shows "Creating Statistic Files <line 8> and <line 7>..." on row 13
// and writes each form whose file is open. Does nothing, on screen or
// in files, when both are closed.
void writeStatisticsBulletin(RunState& state, std::string_view periodEndDate);

}  // namespace kestrel

#endif
