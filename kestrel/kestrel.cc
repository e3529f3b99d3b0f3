/*
 * Turns the command line into one run of the board and an exit code. kKestrelProgram ties together
 * the help text, the check mode that answerCheck answers without a console, and runKestrel.
 * runKestrel draws the start-up screen first, so a wrong argument count is reported beneath it,
 * and then hands the configuration path, the sort choice and the history setting to runBoard. What
 * the companions failed at comes back in the outcome and is passed to the console before the exit
 * code is returned.
 */
#include "kestrel/kestrel.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "board/program_info.h"
#include "board/version.h"
#include "history/history_database.h"
#include "kestrel/configuration_check.h"
#include "kestrel/run_driver.h"

namespace kestrel {
namespace {

// The 44 dashes are as long as the title above them and start at the same column, 18; a title of
// another length needs another count. Light blue stays set at the end for whatever is written
// next, the command-line error included.
void showStartUpScreen(Console& console) {
  console.clearScreen();
  console.setTextColour(kLightRed);
  writeAt(console, 29, 1, "Orv Software Presents!");
  writeAt(console, 18, 2, "KESTREL, Bulletin Creator for Spitfire BBS's");
  writeAt(console, 18, 3, std::string(44, '-'));
  writeAt(console, 34, 4, std::string("Version ") + kVersion);
  console.setTextColour(kLightBlue);
}

void showCommandLineError(Console& console) {
  writeAt(console, 20, 7, "Command Line Incorrect! ....ABORTING....");
  writeAt(console, 25, 8, "Example: KESTREL KESTREL.CFG S");
  // Off a terminal (a log, cron mail) the example is followed by where
  // the whole usage is.
  console.setPlainForm(8, "Example: KESTREL KESTREL.CFG S\n" + tryHelpText("kestrel"));
}

// "kestrel --check CONFIGURATION": answered without a console.
std::optional<int> answerCheck(const Arguments& arguments) {
  // The size is tested first, so both elements exist when they are read. An empty result means the
  // command line was not answered here, as for "--check" without a path.
  if (arguments.size() != 2 || arguments[0] != "--check") return std::nullopt;
  return runConfigurationCheck(arguments[1]);
}

}  // namespace

const std::string_view kKestrelHelp =
    "Usage: kestrel CONFIGURATION OPTION\n"
    "Writes the bulletins of the board that the 16-line CONFIGURATION file\n"
    "describes, from the directory that keeps its download tally, then runs\n"
    "kesfresh and kesrecnt. An OPTION beginning with S sorts the tally by file\n"
    "name; any other (N) keeps the order in which names first appeared.\n"
    "A run that finds no tally there says \"No kestally.dat in DIR: starting a\n"
    "new tally\".\n"
    "Off a terminal a dated line on standard error marks the run's start and\n"
    "its end with the exit code (KESTREL_TRACE=off leaves them out).\n"
    "Example: kestrel KESTREL.CFG S\n"
    "Exit code 0 for a complete run, 1 for a file that could not be opened,\n"
    "read or written, another run working in the directory, memory running\n"
    "out, a companion program that failed, or a history (KESTREL_HISTORY,\n"
    "default keshist.db) that could not record the run.\n"
    "  kestrel --check CONFIGURATION\n"
    "shows, for each line of CONFIGURATION, what it is for, its value, the path\n"
    "it resolves to and whether a run could read or write it, then the lock\n"
    "(opened as a run opens it) and the companions, and warns about kept files\n"
    "of another user's and of a tally beside CONFIGURATION that the current\n"
    "directory lacks; it writes and starts nothing, and ends with 0 when a\n"
    "run would find every file, 1 otherwise. It also says when CONFIGURATION\n"
    "has fewer than 16 lines or began with a byte-order mark (dropped).\n"
    "Off a terminal every failure ends with a line naming the program, the\n"
    "configuration line and the path in quotes. An unknown --option is refused.\n"
    "  kestrel --help     this text\n"
    "  kestrel --version  the version\n";

// The option listed here is the one answerCheck compares with, so the two have to change together.
const Program kKestrelProgram{.name = "kestrel",
                              .help = kKestrelHelp,
                              .run = runKestrel,
                              .answerFirst = answerCheck,
                              .options = {"--check"},
                              .traced = true};

int runKestrel(const Arguments& arguments, Console& console) {
  showStartUpScreen(console);
  if (arguments.size() != 2) {
    showCommandLineError(console);
    return kExitFailure;
  }
  // Just the first character decides: "S", "s" and "sort" sort, while "N" keeps the order of
  // appearance. An empty argument has no first character to read and becomes '\0', which does not
  // sort.
  const char first = arguments[1].empty() ? '\0' : arguments[1][0];
  // toupper is undefined for negative values other than EOF, and a plain char above 127 can be
  // negative; hence the cast.
  const bool sort = std::toupper(static_cast<unsigned char>(first)) == 'S';
  const RunOutcome outcome =
      runBoard({.configurationPath = arguments[0],
                .sort = sort,
                .historyFile = historyFileSetting(std::getenv("KESTREL_HISTORY"))},
               console);
  console.keepForAfterScreen(outcome.companionFailures);
  return outcome.exitCode;
}

}  // namespace kestrel
