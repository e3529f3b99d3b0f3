// The two questions every program of the suite answers before it does
// anything else: "--help" and "--version", each only as the one argument.
// Any other command line keeps its usual meaning (a configuration file
// named "--help" is still reachable as "./--help").
#ifndef KESTREL_BOARD_PROGRAM_INFO_H_
#define KESTREL_BOARD_PROGRAM_INFO_H_

#include <optional>
#include <string>
#include <string_view>

#include "board/arguments.h"

namespace kestrel {

// When the command line is "PROGRAM --help" or "PROGRAM --version":
// prints help (or "PROGRAM VERSION") on standard output, writes nothing
// else, and returns the exit code to end with: 0, or 1 (with the usual
// line on standard error) when standard output could not be written.
// Otherwise nothing.
std::optional<int> answerHelpOrVersion(const Arguments& arguments, std::string_view program,
                                       std::string_view help);
// "Try 'PROGRAM --help'": the line after a wrong command line.
std::string tryHelpText(std::string_view program);

// The same from main's argc and argv.
std::optional<int> answerHelpOrVersion(int argc, const char* const* argv, std::string_view program,
                                       std::string_view help);

}  // namespace kestrel

#endif
