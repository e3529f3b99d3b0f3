// kestrel: the bulletin generator. Takes the configuration file's path and
// an option (S sorts the download tally), shows its start-up screen and
// runs the board once (run_driver.h); "kestrel --check CONFIGURATION"
// reports what a run would read and write instead (configuration_check.h).
#ifndef KESTREL_KESTREL_KESTREL_H_
#define KESTREL_KESTREL_KESTREL_H_

#include <string_view>

#include "board/program_entry.h"

namespace kestrel {

// The text of "kestrel --help".
extern const std::string_view kKestrelHelp;

// Runs kestrel with its two arguments on console. Returns the exit code:
// 1 for a wrong argument count, a stopped run, a file not written in
// full or a companion (kesfresh, kesrecnt) that could not be started or
// ended with a non-zero code. The companions' failure lines, one each,
// are kept for after the screen (console.afterScreen()), so that on a
// terminal they stay below it and off one they reach the log whole.
int runKestrel(const Arguments& arguments, Console& console);

// kestrel as main() enters it.
extern const Program kKestrelProgram;

}  // namespace kestrel

#endif
