#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "board/run_trace.h"
#include "board/version.h"
#include "history/history_database.h"
#include "kesweb/kesweb.h"

namespace {

constexpr int kExitUsage = 2;

constexpr const char* kDescription =
    "Builds the board's web site in OUTDIR from the configuration, the\n"
    "bulletins it names and the board's history (keshist.db in the current\n"
    "directory; the environment variable KESTREL_HISTORY names another file,\n"
    "or none). Run it in the board's directory. The site replaces OUTDIR\n"
    "whole, in one step. Off a terminal a dated line on standard error marks\n"
    "each run's start and its end with the exit code (KESTREL_TRACE=off\n"
    "leaves them out).";

}  // namespace

int main(int argc, char** argv) {
  CLI::App app(kDescription, "kesweb");
  kestrel::WebOptions options;
  bool noCallerNames = false;
  app.add_option("KESTREL.CFG", options.configurationPath, "The board's configuration file")
      ->required();
  app.add_option("OUTDIR", options.outDir, "The directory the site is published in")->required();
  app.add_flag("--no-caller-names", noCallerNames, "Leave caller names out of every page");
  app.set_version_flag("--version", std::string("kesweb ") + kestrel::kVersion);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int code = app.exit(error);
    return code == 0 ? 0 : kExitUsage;
  }
  options.callerNames = !noCallerNames;
  // KESTREL_HISTORY, or keshist.db; empty for "none", no history.
  options.historyPath = kestrel::historyFileSetting(std::getenv("KESTREL_HISTORY")).value_or("");
  const bool traced = kestrel::runIsTracedOffTerminal();
  if (traced) kestrel::traceStart("kesweb");
  const kestrel::WebResult result = kestrel::runKesweb(options);
  std::fwrite(result.errors.data(), 1, result.errors.size(), stderr);
  if (traced) kestrel::traceEnd("kesweb", result.exitCode, kestrel::firstLineOf(result.errors));
  return result.exitCode;
}
