// keshist bulletin top-downloads|top-callers|top-uploaders|activity
// [--week|--month|--year|--all] [--ansi PATH] [--plain PATH]: a history
// bulletin in its two forms, each file replaced whole as every bulletin
// of the suite is.
#include <memory>
#include <utility>
#include <vector>

#include "board/state_files.h"
#include "keshist/commands.h"
#include "keshist/history_bulletins.h"
#include "platform/exit_codes.h"
#include "platform/files.h"

namespace kestrel {
namespace {

struct BulletinOptions {
  std::string bulletin;
  bool week = false;
  bool month = false;
  bool year = false;
  bool all = false;
  std::string ansi;
  std::string plain;
};

// The one period chosen, the month when none is; none after reporting
// a second one.
std::optional<HistoryPeriodKind> periodKindOf(const BulletinOptions& o, KeshistResult& result) {
  const int chosen = int{o.week} + int{o.month} + int{o.year} + int{o.all};
  if (chosen > 1) {
    reportBadOption("choose one period of --week, --month, --year and --all", result);
    return std::nullopt;
  }
  if (o.week) return HistoryPeriodKind::kWeek;
  if (o.year) return HistoryPeriodKind::kYear;
  if (o.all) return HistoryPeriodKind::kAllTime;
  return HistoryPeriodKind::kMonth;
}

// The files that a bulletin written over would lose: the history, and
// those that the programs keep in the current directory.
std::vector<std::pair<FileIdentity, std::string>> keptFiles(const std::string& historyFile) {
  std::vector<std::pair<FileIdentity, std::string>> kept = {
      {fileIdentity(historyFile), "the history file"}};
  for (const StateFile& file : kStateFiles) kept.push_back({fileIdentity(file.name), file.what});
  return kept;
}

// No form may be written over the other form or over a kept file.
bool outputsAreApart(const BulletinOptions& o, const std::string& historyFile,
                     KeshistResult& result) {
  if (o.ansi.empty() && o.plain.empty()) {
    reportBadOption("name the files to write with --ansi PATH, --plain PATH or both", result);
    return false;
  }
  const auto kept = keptFiles(historyFile);
  for (const auto& [option, path] : {std::pair{"--ansi", &o.ansi}, {"--plain", &o.plain}}) {
    if (path->empty()) continue;
    const FileIdentity output = fileIdentity(*path);
    for (const auto& [identity, what] : kept) {
      if (!output.sameFileAs(identity)) continue;
      reportBadOption(std::string(option) + " " + *path + " is " + what, result);
      return false;
    }
  }
  if (!o.ansi.empty() && !o.plain.empty() &&
      fileIdentity(o.ansi).sameFileAs(fileIdentity(o.plain))) {
    reportBadOption("--ansi and --plain name the same file, " + o.plain, result);
    return false;
  }
  return true;
}

struct Form {
  const std::string& path;
  const std::string& text;
  std::unique_ptr<OutputFile> file;
};

// Both files are made before either is put in place, so a form that
// cannot be made leaves both bulletins as they were.
void writeForms(Form (&forms)[2], KeshistResult& result) {
  for (Form& form : forms) {
    if (form.path.empty()) continue;
    Result<std::unique_ptr<OutputFile>> replaced =
        OutputFile::replace(form.path, OutputFile::Mode::kText);
    if (!replaced.isOk()) {
      result.err += "keshist: cannot write " + form.path + ": " + replaced.status().reason() + "\n";
      result.exitCode = kExitFailure;
      return;
    }
    form.file = std::move(*replaced);
    form.file->write(form.text);
  }
  for (Form& form : forms) {
    if (form.file && !form.file->commit()) {
      result.err += "keshist: cannot write " + form.path + ": " + form.file->failureReason() + "\n";
      result.exitCode = kExitFailure;
    }
  }
}

void writeBulletin(const KeshistContext& context, const BulletinOptions& options,
                   KeshistResult& result) {
  const auto kind = periodKindOf(options, result);
  if (!kind) return;
  HistoryDatabase history;
  if (!openHistoryForReading(context, history, result)) return;
  if (!outputsAreApart(options, history.path(), result)) return;
  BulletinTexts texts;
  const HistoryStatus status =
      makeHistoryBulletin(history, *historyBulletinNamed(options.bulletin), *kind, texts);
  if (!status.isOk()) return reportFailure(status, result);
  Form forms[2] = {{options.ansi, texts.ansi, nullptr}, {options.plain, texts.plain, nullptr}};
  writeForms(forms, result);
}

}  // namespace

void addBulletinCommand(CLI::App& app, KeshistContext& context) {
  auto options = std::make_shared<BulletinOptions>();
  CLI::App* command = app.add_subcommand("bulletin", "a history bulletin for the board's callers");
  command
      ->add_option("bulletin", options->bulletin,
                   "top-downloads, top-callers, top-uploaders or activity")
      ->required()
      ->check(CLI::IsMember({"top-downloads", "top-callers", "top-uploaders", "activity"}));
  command->add_flag("--week", options->week, "the week (Monday to Sunday) of the last run");
  command->add_flag("--month", options->month, "the month of the last run (the default)");
  command->add_flag("--year", options->year, "the year of the last run");
  command->add_flag("--all", options->all, "the whole history");
  command->add_option("--ansi", options->ansi, "the ANSI form's file");
  command->add_option("--plain", options->plain, "the plain form's file");
  command->callback([&context, options] {
    context.action = [&context, options](KeshistResult& result) {
      writeBulletin(context, *options, result);
    };
  });
}

}  // namespace kestrel
