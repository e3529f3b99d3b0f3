/*
 * Answers from KESTREL_CONSOLE first, then from the descriptor and TERM; any other forced value,
 * such as "Terminal", falls through to the real check.
 */
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "kesview/output_target.h"

namespace kestrel {

bool standardOutputIsTerminal() {
  const char* forced = std::getenv("KESTREL_CONSOLE");
  if (forced != nullptr && std::strcmp(forced, "terminal") == 0) return true;
  if (forced != nullptr && std::strcmp(forced, "plain") == 0) return false;
  const char* term = std::getenv("TERM");
  return ::isatty(STDOUT_FILENO) != 0 && (term == nullptr || std::strcmp(term, "dumb") != 0);
}

}  // namespace kestrel
