// kesgen: writes a generated board of any size for the benchmarks and
// the samples, or the sample board's user file.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/exit_codes.h"
#include "tools/kesgen/board_generator.h"
#include "tools/kesgen/board_options.h"
#include "tools/kesgen/sample_users.h"

// Both special forms depend on the argument count as well as the name: --help must stand alone and
// --sample-users needs exactly one path. In other combinations these words go on to
// parseBoardOptions like the rest.
int main(int argc, char** argv) {
  using namespace kestrel::bench;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--help") {
    std::fputs(boardUsage(), stdout);
    return kestrel::kExitSuccess;
  }
  std::string error;
  if (arguments.size() == 2 && arguments[0] == "--sample-users") {
    if (writeSampleUserFile(arguments[1], error)) return kestrel::kExitSuccess;
    std::fprintf(stderr, "kesgen: %s\n", error.c_str());
    return kestrel::kExitFailure;
  }
  BoardOptions options;
  // A refused command line is the one failure that prints the usage text after its message; the
  // others print the message alone, with the same exit code.
  if (!parseBoardOptions(arguments, options, error)) {
    std::fprintf(stderr, "kesgen: %s\n%s", error.c_str(), boardUsage());
    return kestrel::kExitFailure;
  }
  BoardSummary summary;
  if (!generateBoard(options, summary, error)) {
    std::fprintf(stderr, "kesgen: %s\n", error.c_str());
    return kestrel::kExitFailure;
  }
  std::fputs(describeBoard(summary).c_str(), stdout);
  return kestrel::kExitSuccess;
}
