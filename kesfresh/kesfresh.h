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

#include "board/program_entry.h"
#include "kesfresh/new_user_selection.h"

namespace kestrel {

// The text of "kesfresh --help".
extern const std::string_view kKesfreshHelp;

// Runs kesfresh with the local clock. Returns the exit code.
int runKesfresh(const Arguments& arguments, Console& console);
// The same, asking today once, before the scan (tests fix the date).
int runKesfresh(const Arguments& arguments, Console& console,
                const std::function<CalendarDate()>& today);

// kesfresh as main() enters it.
extern const Program kKesfreshProgram;

}  // namespace kestrel

#endif
