// The one walk of kestrel through the caller log: caller records,
// uploads and new users, the uploads bulletin, and at the end the
// statistics and downloads bulletins.
#ifndef KESTREL_KESTREL_CALLER_LOG_PASS_H_
#define KESTREL_KESTREL_CALLER_LOG_PASS_H_

#include <string_view>

#include "board/line_reader.h"
#include "board/status.h"

namespace kestrel {

struct RunState;

// Characters of one caller-log read, the line end included: a longer line
// is read in parts, each a line of the pass.
constexpr size_t kCallerLogLineLimit = 256;

// Reads every line that log has left after firstLine, which the driver
// has taken for the period start date and which is taken as a line of the
// pass too when it is a caller record. Each line is classified before the
// pass looks at it. Opens the uploads files of
// lines 3 and 4 and leaves them open for the shutdown. The result names
// the file that could not be opened, if any.
Status runCallerLogPass(RunState& state, DosLineReader& log, std::string_view firstLine);

}  // namespace kestrel

#endif
