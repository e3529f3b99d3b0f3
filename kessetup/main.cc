#include "board/memory_exhaustion.h"
#include "board/program_info.h"
#include "console/console.h"
#include "kessetup/kessetup.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace {

constexpr const char* kKessetupHelp =
    "Usage: kessetup [CONFIGURATION]\n"
    "Writes the 16-line configuration file of kestrel, kesrecnt and kesfresh\n"
    "(KESTREL.CFG in the current directory when none is named) from a form of\n"
    "16 fields; Enter on an empty field takes its default: the line of the\n"
    "file named, when it exists, otherwise the built-in one. When standard\n"
    "input is not a terminal, each answer is one line of it (none: every\n"
    "default), and one cut to its field is named on standard error. The file\n"
    "replaced is kept as CONFIGURATION.bak, older copies as .bak.1 to .bak.4.\n"
    "  kessetup --help     this text\n"
    "  kessetup --version  the version\n";

}  // namespace

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  if (const auto code = kestrel::answerHelpOrVersion(argc, argv, "kessetup", kKessetupHelp)) {
    return *code;
  }
  return kestrel::runUnlessMemoryRunsOut("kessetup", [&] {
    auto console = kestrel::makeConsole();
    const int code = kestrel::runKessetup(argc, argv, *console);
    return kestrel::finishConsole(std::move(console), code);
  });
}
