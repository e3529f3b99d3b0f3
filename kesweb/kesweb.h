// kesweb: the board's web site, built from its configuration, its
// bulletins and its history, and published whole.
//
//   kesweb [--no-caller-names] KESTREL.CFG OUTDIR
#ifndef KESTREL_KESWEB_KESWEB_H_
#define KESTREL_KESWEB_KESWEB_H_

#include <string>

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

}  // namespace kestrel

#endif
