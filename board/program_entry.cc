#include "board/program_entry.h"

#include <memory>

#include "board/memory_exhaustion.h"
#include "board/program_info.h"
#include "platform/process.h"
#include "platform/terminal.h"

namespace kestrel {
namespace {

int runOnProcessConsole(const Arguments& arguments, const Program& program) {
  auto console = program.console == ConsoleUse::kStreams ? makeStreamConsole() : makeConsole();
  const int code = program.run(arguments, *console);
  return finishConsole(std::move(console), code);
}

int answerOrRun(int argc, const char* const* argv, const Program& program) {
  const Arguments arguments = argumentsOf(argc, argv);
  if (const auto code = answerHelpOrVersion(arguments, program.name, program.help)) return *code;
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
