#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/exit_codes.h"
#include "kesview/kesview.h"
#include "kesview/output_target.h"
#include "common/process.h"

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const kestrel::ViewResult result = kestrel::runKesview(
      arguments, kestrel::standardOutputIsTerminal(),
      [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); });
  std::fwrite(result.errors.data(), 1, result.errors.size(), stderr);
  // A page or screen that did not reach standard output in full (a full
  // disk behind a redirection) must not end with success.
  const bool written = std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (!written) std::fputs("kesview: error writing standard output\n", stderr);
  return written ? result.exitCode : kestrel::kExitFailure;
}
