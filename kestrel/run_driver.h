// kestrel's main program: the start-up screen, the command line, and the
// phases of one run in their fixed order, ended by one shutdown.
#ifndef KESTREL_KESTREL_RUN_DRIVER_H_
#define KESTREL_KESTREL_RUN_DRIVER_H_

#include <string>

namespace kestrel {

class Console;

// Runs kestrel with the process's console. Returns the exit code.
int runKestrel(int argc, char** argv);
// The same on a given console (tests). A companion (kesfresh, kesrecnt)
// that could not be started or ended with a non-zero code ends the run
// with exit code 1, after both have run; companionFailures receives one
// line for each.
int runKestrel(int argc, char** argv, Console& console, std::string& companionFailures);
// As above, the companions' failure lines dropped (the exit code keeps them).
int runKestrel(int argc, char** argv, Console& console);

}  // namespace kestrel

#endif
