/*
 * Carries a user file program from its arguments to an exit code: the files are opened into one
 * UserFileRun, which then goes through the program's start, scan and finish in turn. Opening
 * reports trouble as a Status, and runUserFileProgram turns that into a message and an exit code.
 * The run is a local there, so whatever it has open is let go on every return.
 */
#include "board/user_file_program.h"

#include <string>
#include <string_view>

#include "board/configured_files.h"
#include "board/failure_rows.h"
#include "board/program_info.h"
#include "platform/exit_codes.h"
#include "platform/status.h"

namespace kestrel {
namespace {

// An ok status does not promise a file: a bulletin that is switched off leaves file null. The path
// is noted first, so it is set even then.
Status openBulletin(UserFileRun& run, ConfigLine line, PairedBulletin& bulletin) {
  bulletin.shownPath = run.configuration.value(line);
  Result<std::unique_ptr<OutputFile>> opened =
      openConfiguredBulletin(run.configuration, run.configurationPath, line);
  if (!opened.isOk()) return opened.status();
  bulletin.file = std::move(*opened);
  return Status::ok();
}

// Needs at least one argument, as front() checks nothing. The first failure ends the opening, so
// with several bad files the order here decides which one is shown.
Status openRun(const Arguments& arguments, const UserFileProgram& program, UserFileRun& run) {
  run.configurationPath = arguments.front();
  Result<Configuration> read = loadConfiguration(run.configurationPath, kConfigurationValueLimit);
  if (!read.isOk()) return read.status();
  run.configuration = std::move(*read);
  Result<std::unique_ptr<ByteSource>> userFile =
      openConfiguredInput(run.configuration, ConfigLine::kUserFile);
  if (!userFile.isOk()) return userFile.status();
  run.userFile = std::move(*userFile);
  Status status = openBulletin(run, program.ansiLine(), run.ansi);
  if (!status.isOk()) return status;
  return openBulletin(run, program.plainLine(), run.plain);
}

// No argument names no configuration: said on row 7, and off a terminal
// followed by where help is.
void showNoConfiguration(Console& console) {
  const std::string_view text = "Configuration File Name Not Specified ...... Aborting!";
  showStopMessage(console, text);
  std::string plain(text);
  if (!console.programName().empty()) plain += "\n" + tryHelpText(console.programName());
  console.setPlainForm(7, plain);
}

}  // namespace

int runUserFileProgram(const Arguments& arguments, Console& console, UserFileProgram& program) {
  if (arguments.empty()) {
    showNoConfiguration(console);
    return kExitFailure;
  }
  UserFileRun run;
  const Status status = openRun(arguments, program, run);
  if (!status.isOk()) {
    showFailure(console, status);
    return kExitFailure;
  }
  program.start(run, console);
  program.scan(run, console);
  // scan returns nothing, so a failed read is learnt from the file itself, and this has to be
  // asked before finish.
  if (run.userFile->failed()) {
    // The records after the failed read are unknown: nothing is finished.
    showFailure(console, Status::readFailure(run.configuration.value(ConfigLine::kUserFile),
                                             run.userFile->failureReason())
                             .fromLine(ConfigLine::kUserFile));
    return kExitFailure;
  }
  return program.finish(run, console);
}

}  // namespace kestrel
