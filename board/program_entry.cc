/*
 * Takes a program from its command line to its exit code. Help or version is answered first, then
 * an unknown option is refused, then the program's own early answer is asked for, and only after
 * these is a console made and the run started. All of it happens inside the guard against memory
 * running out.
 */
#include "board/program_entry.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "board/memory_exhaustion.h"
#include "board/program_info.h"
#include "board/run_trace.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace kestrel {
namespace {

// The first argument that looks like an option and is none of program's.
const std::string* unknownOption(const Arguments& arguments, const Program& program) {
  if (program.parsesOwnOptions) return nullptr;
  for (const std::string& argument : arguments) {
    // Only arguments starting with two dashes are checked, and the whole argument must match: "-x"
    // passes as an ordinary argument, while "--x=1" is refused unless listed in exactly that form.
    if (!argument.starts_with("--") || argument == "--help" || argument == "--version") continue;
    if (std::find(program.options.begin(), program.options.end(), argument) ==
        program.options.end())
      return &argument;
  }
  return nullptr;
}

int refuseOption(const std::string& option, const Program& program) {
  const std::string text = std::string(program.name) + ": unknown option '" + option + "'\n" +
                           tryHelpText(program.name) + "\n";
  // Standard output is buffered, so it is flushed first to keep earlier text ahead of the message
  // where both streams share one destination.
  std::fflush(stdout);
  std::fputs(text.c_str(), stderr);
  return kExitFailure;
}

// What the end of a run's trace names: the first failure it printed, or
// else the first line kept for after the screen (kestrel's companions).
std::string failureReason(Console& console) {
  console.flush();
  if (!console.firstFailureLine().empty()) return console.firstFailureLine();
  const std::string& after = console.afterScreen();
  // Without a line end find gives npos, and substr then keeps the whole text.
  return after.substr(0, after.find('\n'));
}

int runOnProcessConsole(const Arguments& arguments, const Program& program) {
  auto console = program.console == ConsoleUse::kStreams ? makeStreamConsole() : makeConsole();
  console->setProgramName(program.name);
  const bool traced = program.traced && !console->outputIsTerminal() && runIsTraced();
  if (traced) traceStart(program.name);
  const int code = program.run(arguments, *console);
  // Must be read before finishConsole, which takes the console over.
  const std::string reason = traced && code != kExitSuccess ? failureReason(*console) : "";
  const int finished = finishConsole(std::move(console), code);
  if (traced) traceEnd(program.name, finished, reason);
  return finished;
}

int answerOrRun(int argc, const char* const* argv, const Program& program) {
  const Arguments arguments = argumentsOf(argc, argv);
  if (const auto code = answerHelpOrVersion(arguments, program.name, program.help)) return *code;
  if (const std::string* option = unknownOption(arguments, program))
    return refuseOption(*option, program);
  // The test is for an answer being there, not for its value, so an answer of 0 also ends here.
  if (program.answerFirst != nullptr) {
    if (const auto code = program.answerFirst(arguments)) return *code;
  }
  return runOnProcessConsole(arguments, program);
}

}  // namespace

int enterProgram(int argc, const char* const* argv, const Program& program) {
  ignoreBrokenPipe();
  return runUnlessMemoryRunsOut(
      program.name, [&] { return answerOrRun(argc, argv, program); }, program.outOfMemoryExitCode);
}

}  // namespace kestrel
