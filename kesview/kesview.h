// kesview: shows one bulletin file as the host's callers see it.
//
//   kesview FILE          the screen, in colour on a terminal, else the text
//   kesview --html FILE   one standalone web page
#ifndef KESTREL_KESVIEW_KESVIEW_H_
#define KESTREL_KESVIEW_KESVIEW_H_

#include <string>
#include <vector>

#include "kesview/row_sink.h"

namespace kestrel {

struct ViewResult {
  int exitCode = 0;
  std::string errors;  // for standard error: usage and failure messages
};

// arguments: the command line without the program name. onTerminal: the
// screen is drawn for a terminal (colours) rather than as text alone;
// --html does not depend on it. The screen or the page goes
// to out as it is made. A wrong command line, a file that cannot be read,
// one that is not a regular file or is over 16 MiB, and memory running
// out give a message and exit code 1; all but the last before anything
// goes to out.
ViewResult runKesview(const std::vector<std::string>& arguments, bool onTerminal,
                      const TextOut& out);

}  // namespace kestrel

#endif
