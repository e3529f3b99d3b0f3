// How a failure is shown: the console draws a Status on rows 7 and 8.
#ifndef KESTREL_BOARD_FAILURE_ROWS_H_
#define KESTREL_BOARD_FAILURE_ROWS_H_

#include <string>
#include <string_view>

#include "console/console.h"
#include "platform/status.h"

namespace kestrel {

// The row-7 message of a failed status (console/open_failure.h): the open
// failure for its path and direction (a collision too), the read failure,
// the write failure, or the run lock's message; then its reason on row 8.
// Off a terminal, on the console of a named program, the reason's line is
// followed by plainReasonLine.
void showFailure(Console& console, const Status& status);

// The reason as a line of a log: the program, the configuration line the
// path came from (where it came from one) and the path quoted, so that
// its blanks show:
//   kestrel: line 2 (caller log) "CALLERS.LOG ": No such file or directory
std::string plainReasonLine(std::string_view program, const Status& status);

}  // namespace kestrel

#endif
