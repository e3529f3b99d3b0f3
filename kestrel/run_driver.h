// kestrel's main program: the start-up screen, the command line, and the
// phases of one run in their fixed order, ended by one shutdown.
#ifndef KESTREL_KESTREL_RUN_DRIVER_H_
#define KESTREL_KESTREL_RUN_DRIVER_H_

namespace kestrel {

class Console;

// Runs kestrel with the process's console. Returns the exit code.
int runKestrel(int argc, char** argv);
// The same on a given console (tests).
int runKestrel(int argc, char** argv, Console& console);

}  // namespace kestrel

#endif
