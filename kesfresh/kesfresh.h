// kesfresh: the new users bulletin, from the host's user file.
//
// Takes the configuration file's path as its one argument (further ones
// are ignored) and uses lines 5 and 6 (the ANSI and plain bulletins,
// each switched off by "NONE" in capitals) and 14 (the user file). Lists
// every user whose first call falls in the current month of the current
// year by the local clock.
#ifndef KESTREL_KESFRESH_KESFRESH_H_
#define KESTREL_KESFRESH_KESFRESH_H_

#include <functional>

#include "kesfresh/new_user_selection.h"

namespace kestrel {

class Console;

// Runs kesfresh on the process's console with the local clock. Returns
// the exit code.
int runKesfresh(int argc, char** argv);
// The same on a given console, asking today once, before the scan.
int runKesfresh(int argc, char** argv, Console& console,
                const std::function<CalendarDate()>& today);

}  // namespace kestrel

#endif
