#include "kesorder/kesorder.h"

#include <string>

#include "board/failure_rows.h"
#include "board/program_info.h"
#include "kesorder/tally_sorter.h"
#include "text/cp437.h"
#include "text/screen_charset.h"

namespace kestrel {
namespace {

// Code page 437 text as the screen shows it: in UTF-8 unless the locale's
// character set is code page 437.
std::string screenText(std::string_view text) {
  return screenTextIsUtf8() ? cp437ToUtf8(text) : std::string(text);
}

void printMessages(Console& console, std::string_view messages) {
  if (messages.empty()) return;
  if (console.outputIsTerminal()) {
    console.writeStream(screenText(messages), PlainStream::kOutput);
    return;
  }
  while (!messages.empty()) {
    const size_t end = messages.find('\n');
    const std::string_view line = messages.substr(0, end);
    if (!line.empty()) console.writeStream(screenText(line) + "\n", PlainStream::kFailures);
    messages.remove_prefix(end == std::string_view::npos ? messages.size() : end + 1);
  }
}

// Off a terminal (a log, cron mail) a failure's reason is followed by the
// line that names the program and the file, as the other programs give
// it: kesorder: "kestally.new": No space left on device
void addWhereLine(SortReport& report) {
  if (report.failure.isOk() || report.failure.reason().empty()) return;
  report.messages += plainReasonLine("kesorder", report.failure) + "\n";
}

// Off a terminal a wrong command line also says what is missing and where
// help is; on one the line stays alone, as kestrel's screen expects.
int sortArgument(const Arguments& arguments, bool onTerminal, std::string& messages) {
  if (arguments.size() == 1) {
    SortReport report;
    const int code = sortUnderBoardLock(arguments.front(), report);
    if (!onTerminal) addWhereLine(report);
    messages += report.messages;
    return code;
  }
  messages += "Usage: kesorder TALLYFILE\n";
  if (!onTerminal) {
    if (arguments.empty()) messages += "kesorder: no tally file named\n";
    messages += tryHelpText("kesorder") + "\n";
  }
  return kExitFailure;
}

}  // namespace

const std::string_view kKesorderHelp =
    "Usage: kesorder TALLYFILE\n"
    "Sorts a download tally file by file name, in place: names compare as\n"
    "bytes, the first record of a name is kept. The sorted copy is written to\n"
    "a temporary file beside TALLYFILE and renamed over it only when complete;\n"
    "it keeps TALLYFILE's mode. kestrel runs it when its option is S. It sorts\n"
    "only under the board's lock, kestrel.lck beside TALLYFILE (or the lock\n"
    "of the kestrel run that started it).\n"
    "Off a terminal a dated line on standard error marks each run's start and\n"
    "its end with the exit code (KESTREL_TRACE=off leaves them out).\n"
    "  kesorder --help     this text\n"
    "  kesorder --version  the version\n";

// sortTallyFile reports memory running out while it sorts (exit code 2);
// the same code stands when it runs out anywhere else.
const Program kKesorderProgram{.name = "kesorder",
                               .help = kKesorderHelp,
                               .run = runKesorder,
                               .console = ConsoleUse::kStreams,
                               .outOfMemoryExitCode = kExitOutOfMemory,
                               .traced = true};

int runKesorder(const Arguments& arguments, Console& console) {
  std::string messages;
  const int code = sortArgument(arguments, console.outputIsTerminal(), messages);
  printMessages(console, messages);
  return code;
}

}  // namespace kestrel
