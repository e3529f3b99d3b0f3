// keshist as every program of the suite is entered: the run on the
// process's console, its command line parsed by CLI11 in runKeshist.
#include <cstdlib>

#include "history/history_database.h"
#include "keshist/keshist.h"

namespace kestrel {

// The text is written out by hand, apart from the options that the subcommands add to CLI11, so a
// change to an option has to be made here as well. The extern declaration in the header gives this
// const object external linkage; without it the name would be local to this file.
const std::string_view kKeshistHelp =
    "Usage: keshist COMMAND [OPTIONS]\n"
    "Lists the board's history that kestrel keeps (KESTREL_HISTORY names the\n"
    "file; keshist.db in the current directory by default).\n"
    "  keshist days|weeks|months|years [--from DATE] [--to DATE]\n"
    "      a row a period: callers, new users, uploads, downloads, messages,\n"
    "      time-outs, carriers dropped, doors and pages\n"
    "  keshist top files|callers|uploaders|downloaders\n"
    "          [--day DATE|--week DATE|--month YYYY-MM|--year YYYY|--all] [--limit N]\n"
    "      the first places of a period (the whole history by default)\n"
    "  keshist bulletin top-downloads|top-callers|top-uploaders|activity\n"
    "          [--week|--month|--year|--all] [--ansi PATH] [--plain PATH]\n"
    "      a bulletin for the board's callers, in its ANSI and plain forms, of the\n"
    "      period that holds the last run (the month by default); activity charts\n"
    "      the 14 days up to it\n"
    "  keshist import LOG...\n"
    "      fills the history from past caller logs, oldest first, all callers\n"
    "      numbered below the first one it holds; the tally is not touched\n"
    "  Every listing takes --format table|csv|json. DATE is YYYY-MM-DD.\n"
    "  keshist COMMAND --help  the options of a command\n"
    "  keshist --help          this text\n"
    "  keshist --version       the version\n"
    "Exit status: 0 done; 1 the history is missing, damaged or cannot be read,\n"
    "or holds no run for a bulletin, or a bulletin cannot be written, or an\n"
    "import would overlap what the history holds or a log cannot be read;\n"
    "2 options that do not parse.\n"
    "Off a terminal a dated line on standard error marks each run's start and\n"
    "its end with the exit code (KESTREL_TRACE=off leaves them out).\n";

int runKeshist(const Arguments& arguments, Console& console) {
  // The type of the second argument picks the overload that does the work. getenv returns null for
  // an unset variable, and that null goes straight to historyFileSetting.
  const KeshistResult result =
      runKeshist(arguments, historyFileSetting(std::getenv("KESTREL_HISTORY")));
  // The run is over before anything is written, so the listing goes out whole and ahead of the
  // messages, whatever order they arose in. An empty text is skipped and its stream not touched.
  if (!result.out.empty()) console.writeStream(result.out, PlainStream::kOutput);
  if (!result.err.empty()) console.writeStream(result.err, PlainStream::kFailures);
  return result.exitCode;
}

// runKeshist is overloaded; the type of the run member selects the form that takes Arguments and
// Console. Designated initialisers must keep the order in which Program declares its members.
const Program kKeshistProgram{.name = "keshist",
                              .help = kKeshistHelp,
                              .run = runKeshist,
                              .console = ConsoleUse::kStreams,
                              .traced = true,
                              .parsesOwnOptions = true};

}  // namespace kestrel
