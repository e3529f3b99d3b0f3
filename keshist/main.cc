#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/program_info.h"
#include "board/run_trace.h"
#include "history/history_database.h"
#include "keshist/keshist.h"
#include "platform/process.h"
#include "platform/standard_output.h"

namespace {

constexpr const char* kKeshistHelp =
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

}  // namespace

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  if (const auto code = kestrel::answerHelpOrVersion(argc, argv, "keshist", kKeshistHelp)) {
    return *code;
  }
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const bool traced = kestrel::runIsTracedOffTerminal();
  if (traced) kestrel::traceStart("keshist");
  const kestrel::KeshistResult result =
      kestrel::runKeshist(arguments, kestrel::historyFileSetting(std::getenv("KESTREL_HISTORY")));
  std::fwrite(result.out.data(), 1, result.out.size(), stdout);
  std::fwrite(result.err.data(), 1, result.err.size(), stderr);
  const int code = kestrel::finishStandardOutput(result.exitCode);
  if (traced) kestrel::traceEnd("keshist", code, kestrel::firstLineOf(result.err));
  return code;
}
