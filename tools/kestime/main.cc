// kestime: runs a command and appends "seconds peak-kilobytes exit-code"
// to a file, for the benchmark script. Exits with the command's code.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/kestime/run_timer.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: kestime RESULT-FILE COMMAND [ARGUMENT...]\n", stderr);
    return 2;
  }
  const std::vector<std::string> command(argv + 2, argv + argc);
  kestrel::bench::Measurement result;
  if (!kestrel::bench::measureCommand(command, result)) {
    std::fprintf(stderr, "kestime: cannot start %s\n", argv[2]);
    return 127;
  }
  std::FILE* out = std::fopen(argv[1], "a");
  if (out == nullptr ||
      std::fprintf(out, "%.6f %ld %d\n", result.seconds, result.peakKilobytes, result.exitCode) <
          0 ||
      std::fclose(out) != 0) {
    std::fprintf(stderr, "kestime: cannot write %s\n", argv[1]);
    return 2;
  }
  return result.exitCode;
}
