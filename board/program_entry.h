// How every program of the suite is entered: main() hands its command
// line to enterProgram with the program's description, and the program's
// run receives the arguments and the console, as its tests call it.
#ifndef KESTREL_BOARD_PROGRAM_ENTRY_H_
#define KESTREL_BOARD_PROGRAM_ENTRY_H_

#include <optional>
#include <string_view>
#include <vector>

#include "board/arguments.h"
#include "console/console.h"
#include "platform/exit_codes.h"

namespace kestrel {

// A program's run: the exit code of one run with these arguments on
// this console.
using ProgramRun = int (*)(const Arguments& arguments, Console& console);

// The console a program draws on.
enum class ConsoleUse {
  kScreen,   // the 80x25 screen: on a terminal, or as plain lines
  kStreams,  // no screen: the program writes its own bytes (writeStream)
};

struct Program {
  const char* name;
  std::string_view help;  // the text of "PROGRAM --help"
  ProgramRun run;
  ConsoleUse console = ConsoleUse::kScreen;
  // The exit code when memory runs out outside what the run handles.
  int outOfMemoryExitCode = kExitFailure;
  // A command line answered before any console is made, as --help is
  // (kestrel --check): its exit code, or nothing for a run. May be null.
  std::optional<int> (*answerFirst)(const Arguments& arguments) = nullptr;
  // The options it takes besides --help and --version ("--html"; those
  // two, when not the one argument, are ordinary arguments). Any
  // other argument that begins with "--" is refused as an unknown option
  // (a file of such a name is reachable as "./--name").
  std::vector<std::string_view> options = {};
  // A program run nightly: off a terminal each run leaves a dated line as
  // it starts and one as it ends (board/run_trace.h).
  bool traced = false;
  // The run parses its own options (with CLI11) and answers those it
  // does not know itself: none is refused before the run.
  bool parsesOwnOptions = false;
};

// The whole process: a broken pipe is an error rather than a signal;
// "--help" or "--version" alone is answered; an unknown option is refused
// (unless the program parses its own)
// ("PROGRAM: unknown option '--x'" and "Try 'PROGRAM --help'" on standard
// error, exit code 1); then answerFirst's command lines; otherwise the run
// is called
// with the process's console, which is finished afterwards (an output
// that was lost turns success into 1), and memory running out ends it
// with "PROGRAM: out of memory". A traced program's run off a terminal
// is put between the lines of its dated trace. Returns the exit code.
int enterProgram(int argc, const char* const* argv, const Program& program);

}  // namespace kestrel

#endif
