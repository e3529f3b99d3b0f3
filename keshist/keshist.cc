/*
 * Runs one command line of the history lister and collects its whole outcome in a KeshistResult.
 * Each subcommand adds its options to one CLI11 app and shares one KeshistContext with the rest;
 * parsing comes first, then the context's action, if one was set. A parse that throws is answered
 * at once, and no action runs.
 */
#include "keshist/keshist.h"

#include "keshist/commands.h"
#include "platform/exit_codes.h"

namespace kestrel {
namespace {

// Every subcommand, each from its own function; a new one is one more line.
void addCommands(CLI::App& app, KeshistContext& context) {
  addPeriodCommands(app, context);
  addTopCommand(app, context);
  addImportCommand(app, context);
  addBulletinCommand(app, context);
}

// CLI11's own answers: help (exit 0) or a usage error (exit 2).
void answerParseError(const CLI::App& app, const CLI::ParseError& error, KeshistResult& result) {
  if (error.get_exit_code() == 0) {
    const CLI::App* asked = &app;
    // With a subcommand parsed, asked ends on it, so "keshist top --help" shows the help of top
    // and not of the whole program.
    for (const CLI::App* sub : app.get_subcommands()) asked = sub;
    result.out += asked->help();
    result.exitCode = kExitSuccess;
    return;
  }
  reportBadOption(error.what(), result);
  result.err += "Run \"keshist --help\" for the usage.\n";
}

}  // namespace

KeshistResult runKeshist(const std::vector<std::string>& arguments,
                         const std::optional<std::string>& historyFile) {
  KeshistResult result;
  KeshistContext context{historyFile, {}};
  CLI::App app("The board's history, day by day.", "keshist");
  app.require_subcommand(1);
  addCommands(app, context);
  std::vector<const char*> argv = {"keshist"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& error) {
    answerParseError(app, error, result);
    return result;
  }
  if (context.action) context.action(result);
  return result;
}

}  // namespace kestrel
