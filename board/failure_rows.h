// How a failure is shown: the console draws a Status on rows 7 and 8.
#ifndef KESTREL_BOARD_FAILURE_ROWS_H_
#define KESTREL_BOARD_FAILURE_ROWS_H_

#include "board/status.h"
#include "console/console.h"

namespace kestrel {

// The row-7 message of a failed status (console/open_failure.h): the open
// failure for its path and direction (a collision too), the read failure,
// the write failure, or the run lock's message; then its reason on row 8.
void showFailure(Console& console, const Status& status);

}  // namespace kestrel

#endif
