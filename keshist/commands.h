// The subcommands of keshist, each added to the command line by its own
// function. A subcommand sets the context's action when it is chosen;
// runKeshist runs it after the whole command line has parsed.
#ifndef KESTREL_KESHIST_COMMANDS_H_
#define KESTREL_KESHIST_COMMANDS_H_

#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>

#include "history/history_database.h"
#include "keshist/keshist.h"

namespace kestrel {

struct KeshistContext {
  std::optional<std::string> historyFile;
  std::function<void(KeshistResult&)> action;
};

// days, weeks, months, years.
void addPeriodCommands(CLI::App& app, KeshistContext& context);
// top files|callers|uploaders|downloaders.
void addTopCommand(CLI::App& app, KeshistContext& context);
// import LOG...
void addImportCommand(CLI::App& app, KeshistContext& context);
// bulletin top-downloads|top-callers|top-uploaders|activity.
void addBulletinCommand(CLI::App& app, KeshistContext& context);

// What the subcommands share.
// --format table|csv|json on a listing.
void addFormatOption(CLI::App& command, std::string& format);
// Opens the history for reading; false after writing the failure to
// result (exit code 1).
bool openHistoryForReading(const KeshistContext& context, HistoryDatabase& history,
                           KeshistResult& result);
// A query's failure: its line and exit code 1.
void reportFailure(const HistoryStatus& status, KeshistResult& result);
// An option that did not parse: "keshist: " + message, exit code 2.
void reportBadOption(const std::string& message, KeshistResult& result);

}  // namespace kestrel

#endif
