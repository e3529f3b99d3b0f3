#include "board/user_file_program.h"

#include "board/configured_files.h"
#include "board/status.h"
#include "platform/exit_codes.h"

namespace kestrel {
namespace {

Status openBulletin(UserFileRun& run, ConfigLine line, PairedBulletin& bulletin) {
  bulletin.shownPath = run.configuration.value(line);
  Result<std::unique_ptr<OutputFile>> opened =
      openConfiguredBulletin(run.configuration, run.configurationPath, line);
  if (!opened.isOk()) return opened.status();
  bulletin.file = std::move(*opened);
  return Status::ok();
}

Status openRun(const Arguments& arguments, const UserFileProgram& program, UserFileRun& run) {
  run.configurationPath = arguments.empty() ? "" : arguments.front();
  Result<Configuration> read = loadConfiguration(run.configurationPath, kConfigurationValueLimit);
  if (!read.isOk()) return read.status();
  run.configuration = std::move(*read);
  Result<std::unique_ptr<ByteSource>> userFile =
      openConfiguredInput(run.configuration.value(ConfigLine::kUserFile));
  if (!userFile.isOk()) return userFile.status();
  run.userFile = std::move(*userFile);
  Status status = openBulletin(run, program.ansiLine(), run.ansi);
  if (!status.isOk()) return status;
  return openBulletin(run, program.plainLine(), run.plain);
}

}  // namespace

int runUserFileProgram(const Arguments& arguments, Console& console, UserFileProgram& program) {
  UserFileRun run;
  const Status status = openRun(arguments, program, run);
  if (!status.isOk()) {
    showFailure(console, status);
    return kExitFailure;
  }
  program.start(run, console);
  program.scan(run, console);
  if (run.userFile->failed()) {
    // The records after the failed read are unknown: nothing is finished.
    showFailure(console, Status::readFailure(run.configuration.value(ConfigLine::kUserFile),
                                             run.userFile->failureReason()));
    return kExitFailure;
  }
  return program.finish(run, console);
}

}  // namespace kestrel
