#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/process.h"
#include "common/standard_output.h"
#include "kesview/kesview.h"

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const kestrel::ViewResult result = kestrel::runKesview(
      arguments, kestrel::standardOutputIsTerminal(),
      [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); });
  std::fwrite(result.errors.data(), 1, result.errors.size(), stderr);
  return kestrel::finishStandardOutput(result.exitCode);
}
