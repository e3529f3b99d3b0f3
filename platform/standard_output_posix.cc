/*
 * Decides whether standard output counts as a terminal, and settles the exit code once the output
 * is flushed.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/exit_codes.h"
#include "platform/standard_output.h"

namespace kestrel {

bool standardOutputIsTerminal() {
  const char* forced = std::getenv("KESTREL_CONSOLE");
  if (forced != nullptr && std::strcmp(forced, "terminal") == 0) return true;
  if (forced != nullptr && std::strcmp(forced, "plain") == 0) return false;
  const char* term = std::getenv("TERM");
  return ::isatty(STDOUT_FILENO) != 0 && (term == nullptr || std::strcmp(term, "dumb") != 0);
}

int finishStandardOutput(int exitCode, bool writeFailed) {
  // ferror catches an earlier failed write that the last flush need not report again.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) writeFailed = true;
  if (!writeFailed) return exitCode;
  std::fputs("Error Writing standard output ...... Incomplete!\n", stderr);
  // An exit code that already tells of a failure is kept.
  return exitCode == kExitSuccess ? kExitFailure : exitCode;
}

}  // namespace kestrel
