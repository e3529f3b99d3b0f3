// kesgen: writes a generated board of any size for the benchmarks and
// the samples.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/kesgen/board_generator.h"
#include "tools/kesgen/board_options.h"
#include "common/exit_codes.h"

int main(int argc, char** argv) {
  using namespace kestrel::bench;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--help") {
    std::fputs(boardUsage(), stdout);
    return kestrel::kExitSuccess;
  }
  BoardOptions options;
  std::string error;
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
