// kesorder: sorts a download tally file by file name, in place (the
// sorting itself is in tally_sorter.h).
//
// Its messages all report failures. On a terminal they stand where the
// cursor is, as kestrel's screen expects of a program it starts; off one
// (a log, cron mail) each is a line of its own on standard error.
#ifndef KESTREL_KESORDER_KESORDER_H_
#define KESTREL_KESORDER_KESORDER_H_

#include <string_view>

#include "board/program_entry.h"

namespace kestrel {

// The text of "kesorder --help".
extern const std::string_view kKesorderHelp;

// The program: exactly one argument, the tally file's path (else
// "Usage: kesorder TALLYFILE" and exit code 1). Returns sortTallyFile's
// exit code, its messages written to the console's streams.
int runKesorder(const Arguments& arguments, Console& console);

// kesorder as main() enters it.
extern const Program kKesorderProgram;

}  // namespace kestrel

#endif
