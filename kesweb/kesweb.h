// kesweb: the board's web site, built from its configuration, its
// bulletins and its history, and published whole.
//
//   kesweb [--no-caller-names] KESTREL.CFG OUTDIR
#ifndef KESTREL_KESWEB_KESWEB_H_
#define KESTREL_KESWEB_KESWEB_H_

#include <string>
#include <string_view>

#include "board/program_entry.h"

namespace kestrel {

struct WebOptions {
  std::string configurationPath;
  std::string outDir;
  bool callerNames = true;
  // The history database, or empty for a board that keeps none.
  std::string historyPath;
};

struct WebResult {
  int exitCode = 0;
  std::string errors;  // for standard error
};

// Exit code 1, with the reason, when the configuration cannot be read,
// OUTDIR is refused or the site cannot be written; the old site then
// stays in place. A missing or damaged history, a bulletin missing or
// switched off: the site is built, and its pages say what is missing.
WebResult runKesweb(const WebOptions& options);

// The text of "kesweb --help".
extern const std::string_view kKeswebHelp;

// kesweb's command line (CLI11: exit code 2 for one that does not parse)
// and its run, its failures on the console's standard error.
int runKesweb(const Arguments& arguments, Console& console);

// kesweb as main() enters it.
extern const Program kKeswebProgram;

}  // namespace kestrel

#endif
