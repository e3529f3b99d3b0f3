// kesview: shows one bulletin file as the host's callers see it.
//
//   kesview FILE          the screen, in colour on a terminal, else the text
//   kesview --html FILE   one standalone web page
#ifndef KESTREL_KESVIEW_KESVIEW_H_
#define KESTREL_KESVIEW_KESVIEW_H_

#include <string>
#include <vector>

namespace kestrel {

struct ViewResult {
  int exitCode = 0;
  std::string output;  // for standard output
  std::string errors;  // for standard error: usage and failure messages
};

// arguments: the command line without the program name. onTerminal: the
// plain form of the screen is drawn for a terminal (colours) rather than
// as text alone; --html does not depend on it. A wrong command line or a
// file that cannot be read gives a message and exit code 1.
ViewResult runKesview(const std::vector<std::string>& arguments, bool onTerminal);

}  // namespace kestrel

#endif
