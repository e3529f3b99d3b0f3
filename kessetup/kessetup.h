// kessetup, the configuration creator: a two-screen form of 16 fields
// whose answers (or their defaults) become the 16 lines of the
// configuration file that kestrel, kesrecnt and kesfresh read.
#ifndef KESTREL_KESSETUP_KESSETUP_H_
#define KESTREL_KESSETUP_KESSETUP_H_

#include <array>
#include <string>
#include <string_view>

#include "board/config.h"
#include "board/program_entry.h"

namespace kestrel {

// The file written when the command line names none (or several).
constexpr const char* kDefaultConfigurationName = "KESTREL.CFG";
// A longer name stops kessetup before the form is shown.
constexpr size_t kConfigurationNameLimit = 150;
// The row on which an answer cut to its field is named; off a terminal
// it is a line on standard error, as the other messages of rows 6 to 8.
constexpr int kCutAnswerRow = 6;

using SetupAnswers = std::array<std::string, kConfigurationLines>;

// The built-in default of each field, for a new configuration.
SetupAnswers builtInDefaults();

// What an empty answer takes for the configuration file name (as given;
// the drive map applies): where that file exists and can be read, its own
// values, so that the form edits the board it describes; the built-in
// default for a line that the file lacks or leaves empty, and for every
// line when there is no such file (or it is no regular file, or cannot
// be read).
SetupAnswers formDefaults(const std::string& name);

// Shows the form on console, each field showing its default (the label
// line's own where that is the built-in one), and reads the 16 answers as
// typed (empty when Enter came first). An answer that came as a line of
// text and was cut to its field is named on kCutAnswerRow. An abort key
// (console.inputAborted()) ends the form where it is, the fields after it
// unread.
SetupAnswers fillSetupForm(Console& console, const SetupAnswers& defaults);

// Writes the answers, empty ones replaced by their defaults, as 16 CR LF
// lines to the file name, replaced whole (OutputFile::replace): the file
// is made where the form used to create it, and the configuration it
// replaces is first kept as the newest of its copies (backups.h). On
// failure the message is shown on row 7 with the reason on row 8, the
// configuration stays as it was, and the result is kExitFailure;
// otherwise kExitSuccess.
int writeSetupFile(Console& console, const std::string& name, SetupAnswers answers,
                   const SetupAnswers& defaults);

// The text of "kessetup --help".
extern const std::string_view kKessetupHelp;

// The whole program: the argument is the file name when it is the only
// one. Returns the exit code: kExitFailure also when the form was left
// with Ctrl-C or Ctrl-\, and then nothing is written.
int runKessetup(const Arguments& arguments, Console& console);

// kessetup as main() enters it.
extern const Program kKessetupProgram;

}  // namespace kestrel

#endif
