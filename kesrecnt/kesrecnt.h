// kesrecnt: the last ten callers bulletin, from the host's user file.
//
// Takes the configuration file's path as its one argument (further ones
// are ignored) and uses lines 1 (the BBS name), 14 (the user file), 15
// and 16 (the ANSI and plain bulletins, each switched off by "NONE" in
// capitals). Writes "kesrecnt.log" in the current directory and the
// bulletins that are on.
#ifndef KESTREL_KESRECNT_KESRECNT_H_
#define KESTREL_KESRECNT_KESRECNT_H_

#include <string_view>

#include "board/program_entry.h"

namespace kestrel {

// The text of "kesrecnt --help".
extern const std::string_view kKesrecntHelp;

// Runs kesrecnt. Returns the exit code.
int runKesrecnt(const Arguments& arguments, Console& console);

// kesrecnt as main() enters it.
extern const Program kKesrecntProgram;

}  // namespace kestrel

#endif
