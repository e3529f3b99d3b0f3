// A program's command line as the program reads it: the arguments after
// the program's name, in order. Every program of the suite is entered
// with these (run<Program>(const Arguments&, Console&)), so its run can
// be called from a test exactly as main.cc calls it.
#ifndef KESTREL_BOARD_ARGUMENTS_H_
#define KESTREL_BOARD_ARGUMENTS_H_

#include <string>
#include <vector>

namespace kestrel {

using Arguments = std::vector<std::string>;

// The arguments of a process: argv[1] .. argv[argc - 1] (argv[0], the
// program's name, is not one of them).
Arguments argumentsOf(int argc, const char* const* argv);

}  // namespace kestrel

#endif
