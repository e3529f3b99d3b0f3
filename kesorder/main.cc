#include <cstdio>
#include <string>
#include <string_view>

#include "board/memory_exhaustion.h"
#include "board/program_info.h"
#include "console/console.h"
#include "kesorder/tally_sorter.h"
#include "platform/exit_codes.h"
#include "platform/process.h"
#include "platform/standard_output.h"
#include "platform/terminal.h"
#include "text/cp437.h"
#include "text/screen_charset.h"

namespace {

constexpr const char* kKesorderHelp =
    "Usage: kesorder TALLYFILE\n"
    "Sorts a download tally file by file name, in place: names compare as\n"
    "bytes, the first record of a name is kept. The sorted copy is written to\n"
    "a temporary file beside TALLYFILE and renamed over it only when complete;\n"
    "it keeps TALLYFILE's mode. kestrel runs it when its option is S.\n"
    "  kesorder --help     this text\n"
    "  kesorder --version  the version\n";

// Every message of kesorder reports a failure. On a terminal it stands
// where the cursor is, as kestrel's screen expects; off one (a log, cron
// mail) it is a line of its own on standard error.
void printMessages(std::string_view messages) {
  if (messages.empty()) return;
  if (!kestrel::standardOutputIsTerminal()) {
    while (!messages.empty()) {
      const size_t end = messages.find('\n');
      const std::string_view line = messages.substr(0, end);
      if (!line.empty()) kestrel::printPlainLine(line, kestrel::PlainStream::kFailures);
      messages.remove_prefix(end == std::string_view::npos ? messages.size() : end + 1);
    }
    return;
  }
  const std::string text =
      kestrel::screenTextIsUtf8() ? kestrel::cp437ToUtf8(messages) : std::string(messages);
  std::fwrite(text.data(), 1, text.size(), stdout);
}

}  // namespace

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  if (const auto code = kestrel::answerHelpOrVersion(argc, argv, "kesorder", kKesorderHelp)) {
    return *code;
  }
  std::string messages;
  // runKesorder reports memory running out while it sorts; this catches
  // it anywhere else.
  const int code = kestrel::runUnlessMemoryRunsOut(
      "kesorder", [&] { return kestrel::runKesorder(argc, argv, messages); },
      kestrel::kExitOutOfMemory);
  printMessages(messages);
  // A message that could not be printed changes nothing about the tally,
  // but success is not claimed for a run whose output was lost.
  return kestrel::finishStandardOutput(code);
}
