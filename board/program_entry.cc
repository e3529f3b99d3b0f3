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

}  // namespace

int enterProgram(int argc, const char* const* argv, const Program& program) {
  ignoreBrokenPipe();
  const Arguments arguments = argumentsOf(argc, argv);
  if (const auto code = answerHelpOrVersion(arguments, program.name, program.help)) return *code;
  return runUnlessMemoryRunsOut(
      program.name, [&] { return runOnProcessConsole(arguments, program); },
      program.outOfMemoryExitCode);
}

}  // namespace kestrel
