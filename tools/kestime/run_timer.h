// Runs one command and measures it: wall-clock time and the peak resident
// memory of the command and of the programs it waited for. The POSIX side
// is run_timer_posix.cc.
#ifndef KESTREL_TOOLS_KESTIME_RUN_TIMER_H_
#define KESTREL_TOOLS_KESTIME_RUN_TIMER_H_

#include <string>
#include <vector>

namespace kestrel::bench {

struct Measurement {
  double seconds = 0;
  long peakKilobytes = 0;
  int exitCode = -1;  // 128 + the signal when the command was killed
};

// argv[0] is looked for along PATH. The command inherits the standard
// files and the current directory. False when it could not be started.
bool measureCommand(const std::vector<std::string>& argv, Measurement& result);

}  // namespace kestrel::bench

#endif
