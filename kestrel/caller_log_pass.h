// The one walk of kestrel through the caller log: caller records,
// uploads and new users, the uploads bulletin, and at the end the
// statistics and downloads bulletins.
#ifndef KESTREL_KESTREL_CALLER_LOG_PASS_H_
#define KESTREL_KESTREL_CALLER_LOG_PASS_H_

#include "common/line_reader.h"
#include "common/status.h"

namespace kestrel {

struct RunState;

// Reads every line that log has left (the driver has taken the first),
// classifying each before it looks at it. Opens the uploads files of
// lines 3 and 4 and leaves them open for the shutdown. The result names
// the file that could not be opened, if any.
Status runCallerLogPass(RunState& state, DosLineReader& log);

}  // namespace kestrel

#endif
