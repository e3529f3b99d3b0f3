// The exit codes of every program of the suite.
#ifndef KESTREL_PLATFORM_EXIT_CODES_H_
#define KESTREL_PLATFORM_EXIT_CODES_H_

namespace kestrel {

enum ExitCode : int {
  kExitSuccess = 0,
  // Command-line error, a file that could not be opened, a failed write.
  kExitFailure = 1,
  // kesorder ran out of memory; nothing was changed.
  kExitOutOfMemory = 2,
  // keshist: options that do not parse (a bad date, a month 13).
  kExitBadArguments = 2,
};

}  // namespace kestrel

#endif
