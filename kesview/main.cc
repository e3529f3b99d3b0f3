/*
 * Hands the command line to runKesview, writes the text it produces to standard output as it
 * comes, and writes the errors it collected once it has returned.
 */
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "board/program_info.h"
#include "kesview/kesview.h"
#include "platform/process.h"
#include "platform/standard_output.h"

namespace {

constexpr const char* kKesviewHelp =
    "Usage: kesview [--html] FILE\n"
    "Shows a bulletin as the board's callers see it: on a terminal, the\n"
    "80-column screen in colour (UTF-8); off one, its text alone; with --html,\n"
    "one standalone web page on standard output.\n"
    "  kesview --help     this text\n"
    "  kesview --version  the version\n";

}  // namespace

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  if (const auto code = kestrel::answerHelpOrVersion(argc, argv, "kesview", kKesviewHelp)) {
    return *code;
  }
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  // The text is written by its length, since a string_view need not end in a NUL.
  const kestrel::ViewResult result = kestrel::runKesview(
      arguments, kestrel::standardOutputIsTerminal(),
      [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); });
  std::fwrite(result.errors.data(), 1, result.errors.size(), stderr);
  // The run's exit code passes through here last, after everything has been written to stdout.
  return kestrel::finishStandardOutput(result.exitCode);
}
