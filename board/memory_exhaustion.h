// Where a program's run meets memory running out. The std::bad_alloc
// unwinds the run, so its files are dropped as a stopped run drops them
// and the terminal is put back, and the program ends with one line on
// standard error instead of an abort.
#ifndef KESTREL_BOARD_MEMORY_EXHAUSTION_H_
#define KESTREL_BOARD_MEMORY_EXHAUSTION_H_

#include <functional>

#include "platform/exit_codes.h"

namespace kestrel {

// run's exit code; when memory runs out during run, "PROGRAM: out of
// memory" on standard error and exitCode.
int runUnlessMemoryRunsOut(const char* program, const std::function<int()>& run,
                           int exitCode = kExitFailure);

}  // namespace kestrel

#endif
