/*
 * Helpers that the subcommands share. Failures go into KeshistResult as a line added to err and an
 * exit code, so a caller has only to return.
 */
#include "keshist/commands.h"

#include "platform/exit_codes.h"

namespace kestrel {

void addFormatOption(CLI::App& command, std::string& format) {
  // CLI11 keeps a reference to format, so the string must outlive the parse; without the option it
  // keeps its value.
  command.add_option("--format", format, "table (the default), csv or json")
      ->check(CLI::IsMember({"table", "csv", "json"}));
}

bool openHistoryForReading(const KeshistContext& context, HistoryDatabase& history,
                           KeshistResult& result) {
  if (!context.historyFile) {
    result.err += "keshist: KESTREL_HISTORY is \"none\": this board keeps no history\n";
    result.exitCode = kExitFailure;
    return false;
  }
  // Dereferenced only after the test above.
  const HistoryStatus status = history.open(*context.historyFile, HistoryDatabase::Use::kRead);
  if (status.isOk()) return true;
  reportFailure(status, result);
  return false;
}

void reportFailure(const HistoryStatus& status, KeshistResult& result) {
  result.err += historyFailureLine(status) + "\n";
  result.exitCode = kExitFailure;
}

void reportBadOption(const std::string& message, KeshistResult& result) {
  result.err += "keshist: " + message + "\n";
  result.exitCode = kExitBadArguments;
}

}  // namespace kestrel
