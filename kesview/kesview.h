// kesview: shows one bulletin file as the host's callers see it.
//
//   kesview FILE          the screen, in colour on a terminal, else the text
//   kesview --html FILE   one standalone web page
#ifndef KESTREL_KESVIEW_KESVIEW_H_
#define KESTREL_KESVIEW_KESVIEW_H_

#include <string_view>

#include "board/program_entry.h"

namespace kestrel {

// The text of "kesview --help".
extern const std::string_view kKesviewHelp;

// The screen (in colour when the console's standard output is a
// terminal) or the page goes to the console's standard output as it is
// made; --html does not depend on the terminal. A wrong command line, a
// file that cannot be read, one that is not a regular file or is over
// 16 MiB, and memory running out give a message on standard error and
// exit code 1; all but the last before anything goes to standard output.
int runKesview(const Arguments& arguments, Console& console);

// kesview as main() enters it.
extern const Program kKesviewProgram;

}  // namespace kestrel

#endif
