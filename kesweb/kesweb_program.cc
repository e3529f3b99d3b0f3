// kesweb as every program of the suite is entered: its command line,
// parsed by CLI11, and the run on the process's console.
#include <CLI/CLI.hpp>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "board/version.h"
#include "history/history_database.h"
#include "kesweb/kesweb.h"

namespace kestrel {
namespace {

constexpr int kExitUsage = 2;

// The options of arguments, or the exit code of a command line that does
// not parse (CLI11's own message written to the console).
std::optional<int> parseOptions(const Arguments& arguments, Console& console, WebOptions& options) {
  // CLI11's description is the help text's first paragraph, above "Usage".
  const std::string_view description = kKeswebHelp.substr(0, kKeswebHelp.find("\nUsage:"));
  CLI::App app(std::string(description), "kesweb");
  bool noCallerNames = false;
  app.add_option("KESTREL.CFG", options.configurationPath, "The board's configuration file")
      ->required();
  app.add_option("OUTDIR", options.outDir, "The directory the site is published in")->required();
  app.add_flag("--no-caller-names", noCallerNames, "Leave caller names out of every page");
  app.set_version_flag("--version", std::string("kesweb ") + kVersion);
  std::vector<const char*> argv = {"kesweb"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& error) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = app.exit(error, out, err);
    console.writeStream(out.str(), PlainStream::kOutput);
    console.writeStream(err.str(), PlainStream::kFailures);
    return code == 0 ? 0 : kExitUsage;
  }
  options.callerNames = !noCallerNames;
  return std::nullopt;
}

}  // namespace

const std::string_view kKeswebHelp =
    "Builds the board's web site in OUTDIR from the configuration, the\n"
    "bulletins it names and the board's history (keshist.db in the current\n"
    "directory; the environment variable KESTREL_HISTORY names another file,\n"
    "or none). Run it in the board's directory. The site replaces OUTDIR\n"
    "whole, in one step. Off a terminal a dated line on standard error marks\n"
    "each run's start and its end with the exit code (KESTREL_TRACE=off\n"
    "leaves them out).\n"
    "Usage: kesweb [OPTIONS] KESTREL.CFG OUTDIR\n"
    "\n"
    "Positionals:\n"
    "  KESTREL.CFG TEXT REQUIRED   The board's configuration file\n"
    "  OUTDIR TEXT REQUIRED        The directory the site is published in\n"
    "\n"
    "Options:\n"
    "  -h,--help                   Print this help message and exit\n"
    "  --no-caller-names           Leave caller names out of every page\n"
    "  --version                   Display program version information and exit\n"
    "\n";

int runKesweb(const Arguments& arguments, Console& console) {
  WebOptions options;
  if (const std::optional<int> code = parseOptions(arguments, console, options)) return *code;
  // KESTREL_HISTORY, or keshist.db; empty for "none", no history.
  options.historyPath = historyFileSetting(std::getenv("KESTREL_HISTORY")).value_or("");
  const WebResult result = runKesweb(options);
  if (!result.errors.empty()) console.writeStream(result.errors, PlainStream::kFailures);
  return result.exitCode;
}

const Program kKeswebProgram{.name = "kesweb",
                             .help = kKeswebHelp,
                             .run = runKesweb,
                             .console = ConsoleUse::kStreams,
                             .traced = true,
                             .parsesOwnOptions = true};

}  // namespace kestrel
