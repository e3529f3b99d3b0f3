// kessetup, the configuration creator: a two-screen form of 16 fields
// whose answers (or their defaults) become the 16 lines of the
// configuration file that kestrel, kesrecnt and kesfresh read.
#ifndef KESTREL_KESSETUP_KESSETUP_H_
#define KESTREL_KESSETUP_KESSETUP_H_

#include <array>
#include <string>

#include "board/config.h"

namespace kestrel {

class Console;

// The file written when the command line names none (or several).
constexpr const char* kDefaultConfigurationName = "KESTREL.CFG";
// A longer name stops kessetup before the form is shown.
constexpr size_t kConfigurationNameLimit = 150;
// The configuration that kessetup replaces is kept under its name with
// this added.
constexpr const char* kBackupSuffix = ".bak";

using SetupAnswers = std::array<std::string, kConfigurationLines>;

// Shows the form on console and reads the 16 answers as typed (empty
// when Enter came first). An abort key (console.inputAborted()) ends the
// form where it is, the fields after it unread.
SetupAnswers fillSetupForm(Console& console);

// Writes the answers, empty ones replaced by their defaults, as 16 CR LF
// lines to the file name, replaced whole (OutputFile::replace): the file
// is made where the form used to create it, and the configuration it
// replaces is first kept as name + kBackupSuffix. On failure the message
// is shown on row 7 with the reason on row 8, the configuration stays as
// it was, and the result is kExitFailure; otherwise kExitSuccess.
int writeSetupFile(Console& console, const std::string& name, SetupAnswers answers);

// The whole program: argv[1] is the file name when it is the only
// argument. Returns the exit code: kExitFailure also when the form was
// left with Ctrl-C or Ctrl-\, and then nothing is written.
int runKessetup(int argc, const char* const* argv, Console& console);

}  // namespace kestrel

#endif
