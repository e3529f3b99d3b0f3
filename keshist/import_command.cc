// keshist import LOG...: fills the history from rotated caller logs that
// the operator kept, oldest first, without touching the tally. Every log
// is read before anything is written; an overlap with the history or
// between the logs refuses the whole import, and the logs go in together,
// in one transaction.
#include <memory>

#include "history/history_reader.h"
#include "history/record_run.h"
#include "keshist/commands.h"
#include "keshist/log_import.h"

namespace kestrel {
namespace {

struct ImportOptions {
  std::vector<std::string> logs;
};

void importLogs(const KeshistContext& context, const ImportOptions& options,
                KeshistResult& result) {
  std::vector<ImportedLog> logs;
  for (const std::string& path : options.logs) {
    std::string reason;
    auto log = readLogForImport(path, &reason);
    if (!log) {
      result.err += "keshist: cannot read the caller log " + path + ": " + reason +
                    "; nothing was imported\n";
      result.exitCode = 1;
      return;
    }
    logs.push_back(std::move(*log));
  }
  if (!context.historyFile) {
    result.err += "keshist: KESTREL_HISTORY is \"none\": this board keeps no history\n";
    result.exitCode = 1;
    return;
  }
  HistoryDatabase history;
  if (HistoryStatus opened = history.open(*context.historyFile, HistoryDatabase::Use::kRecord);
      !opened.isOk())
    return reportFailure(opened, result);
  // The check reads the history inside the import's own transaction: a
  // run that kestrel records meanwhile waits for the import, or the import
  // for it, and is never let in between the check and the rows.
  HistoryStatus read = HistoryStatus::ok();
  std::string overlap;
  const auto mayImport = [&] {
    std::optional<int64_t> firstRecorded;
    read = HistoryReader(history).lowestCallerNumber(firstRecorded);
    if (read.isOk()) overlap = importOverlap(logs, firstRecorded);
    return read.isOk() && overlap.empty();
  };
  std::vector<RunRecord> records;
  for (const ImportedLog& log : logs) records.push_back(log.record);
  const HistoryStatus recorded = recordRunsIf(history, records, mayImport);
  if (!read.isOk()) return reportFailure(read, result);
  if (!recorded.isOk()) return reportFailure(recorded, result);
  if (!overlap.empty()) {
    result.err += "keshist: " + overlap + "; nothing was imported\n";
    result.exitCode = 1;
    return;
  }
  for (const ImportedLog& log : logs)
    result.out += "Imported " + log.path + ": " + std::to_string(log.record.calls.size()) +
                  " calls, " + std::to_string(log.record.downloads.size()) + " downloads\n";
}

}  // namespace

void addImportCommand(CLI::App& app, KeshistContext& context) {
  auto options = std::make_shared<ImportOptions>();
  CLI::App* command =
      app.add_subcommand("import", "fill the history from past caller logs, oldest first");
  command->add_option("log", options->logs, "the rotated caller logs, oldest first")->required();
  command->callback([&context, options] {
    context.action = [&context, options](KeshistResult& result) {
      importLogs(context, *options, result);
    };
  });
}

}  // namespace kestrel
