/*
 * Recognises a command line that is one known question and hands anything else back as nothing, so
 * the caller goes on with its run. The argc and argv form only converts its arguments and
 * delegates, so both forms decide alike.
 */
#include "board/program_info.h"

#include <cstdio>
#include <string>

#include "board/version.h"
#include "platform/exit_codes.h"
#include "platform/standard_output.h"

namespace kestrel {

std::optional<int> answerHelpOrVersion(const Arguments& arguments, std::string_view program,
                                       std::string_view help) {
  if (arguments.size() != 1) return std::nullopt;
  const std::string_view argument = arguments.front();
  std::string text;
  if (argument == "--help") {
    text = help;
  } else if (argument == "--version") {
    text = std::string(program) + " " + std::string(kVersion) + "\n";
  } else {
    return std::nullopt;
  }
  // Comes before finishStandardOutput, whose result is the exit code, so an answer that was lost
  // does not end as success.
  std::fwrite(text.data(), 1, text.size(), stdout);
  return finishStandardOutput(kExitSuccess);
}

std::string tryHelpText(std::string_view program) {
  return "Try '" + std::string(program) + " --help'";
}

std::optional<int> answerHelpOrVersion(int argc, const char* const* argv, std::string_view program,
                                       std::string_view help) {
  return answerHelpOrVersion(argumentsOf(argc, argv), program, help);
}

}  // namespace kestrel
