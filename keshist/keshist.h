// keshist: the board's history for the operator. Each subcommand is one
// function that adds itself to the command line (commands.h); the work
// writes to the result's streams, and main() connects them.
//
//   keshist days|weeks|months|years [--from DATE] [--to DATE] [--format F]
//   keshist top files|callers|uploaders|downloaders [PERIOD] [--limit N] [--format F]
//   keshist bulletin top-downloads|top-callers|top-uploaders|activity [PERIOD]
//           [--ansi PATH] [--plain PATH]
#ifndef KESTREL_KESHIST_KESHIST_H_
#define KESTREL_KESHIST_KESHIST_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/program_entry.h"

namespace kestrel {

struct KeshistResult {
  int exitCode = 0;
  std::string out;  // the listing
  std::string err;  // usage and failure messages, one line each
};

// arguments: the command line without the program name. historyFile: the
// history to read, none when KESTREL_HISTORY keeps none. Options that do
// not parse give exit code 2 and a message; a missing, damaged or
// unusable history gives 1 and the line naming the file.
KeshistResult runKeshist(const std::vector<std::string>& arguments,
                         const std::optional<std::string>& historyFile);

// The text of "keshist --help".
extern const std::string_view kKeshistHelp;

// keshist on the console: the history file of KESTREL_HISTORY, the
// listing on standard output and the messages on standard error.
int runKeshist(const Arguments& arguments, Console& console);

// keshist as main() enters it.
extern const Program kKeshistProgram;

}  // namespace kestrel

#endif
