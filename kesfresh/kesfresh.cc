#include "kesfresh/kesfresh.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "board/config.h"
#include "board/configured_files.h"
#include "board/dos_path.h"
#include "board/host_user_record.h"
#include "board/program_info.h"
#include "board/status.h"
#include "board/user_file_scan.h"
#include "bulletins/new_users_text.h"
#include "console/console.h"
#include "console/open_failure.h"
#include "kesfresh/new_user_selection.h"
#include "platform/exit_codes.h"
#include "platform/files.h"
#include "platform/terminal.h"
#include "text/saturating.h"

namespace kestrel {
namespace {

struct Settings {
  std::string configurationPath;
  Configuration configuration;
  std::string userFile;
};

// A bulletin that is on, with the path that messages show.
struct Bulletin {
  BulletinForm form;
  std::string shownPath;
  std::unique_ptr<OutputFile> file;
  std::string row;  // reused for every row
};

// The files of one run; whichever are open are closed when it ends.
struct Files {
  std::unique_ptr<ByteSource> userFile;
  Bulletin ansi{BulletinForm::kAnsi, {}, nullptr, {}};
  Bulletin plain{BulletinForm::kPlain, {}, nullptr, {}};
};

Status readSettings(const std::string& configurationPath, Settings& settings) {
  settings.configurationPath = configurationPath;
  const Status read =
      loadConfiguration(configurationPath, kConfigurationValueLimit, settings.configuration);
  if (!read.isOk()) return read;
  settings.userFile = settings.configuration.value(ConfigLine::kUserFile);
  return Status::ok();
}

// A bulletin that is on is created with its header box. It replaces the
// old one only when it is finished; a run that stops leaves the old one.
Status createBulletin(const Settings& settings, ConfigLine line, Bulletin& bulletin) {
  const Status status = openConfiguredBulletin(settings.configuration, settings.configurationPath,
                                               line, bulletin.file);
  if (!status.isOk() || bulletin.file == nullptr) return status;
  bulletin.shownPath = settings.configuration.value(line);
  bulletin.file->write(newUsersHeader(bulletin.form));
  return Status::ok();
}

Status openFiles(const Settings& settings, Files& files) {
  Status status = openConfiguredInput(settings.userFile, files.userFile);
  if (!status.isOk()) return status;
  status = createBulletin(settings, ConfigLine::kNewUsersAnsi, files.ansi);
  if (!status.isOk()) return status;
  return createBulletin(settings, ConfigLine::kNewUsersPlain, files.plain);
}

void showScanStart(Console& console) {
  console.setTextColour(kYellow);
  showStatus(console, 5, "Checking User ");
}

void writeRow(Bulletin& bulletin, const HostUserRecord& record) {
  if (!bulletin.file) return;
  makeNewUserRow(bulletin.form, record.userName(), record.callingFrom(), record.firstCall(),
                 bulletin.row);
  bulletin.file->write(bulletin.row);
}

// Rows go to the bulletins as the users are found; none is kept.
int32_t scanUserFile(Files& files, Console& console, const NewUserSelection& selection) {
  HostUserReader reader(*files.userFile);
  HostUserRecord record;
  int32_t userCount = 0;
  int32_t newUserCount = 0;
  // "%ld to find all New Users!": the rest of the line moves only when
  // the count gains a digit.
  ProgressFigure figure(19, kStatusRow);
  while (reader.next(record)) {
    countOne(userCount);
    if (figure.show(console, userCount)) console.writeProgress(" to find all New Users!");
    if (!selection.isNewUser(record.firstCall())) continue;
    writeRow(files.ansi, record);
    writeRow(files.plain, record);
    countOne(newUserCount);
  }
  if (figure.finish(console)) console.writeProgress(" to find all New Users!");
  return newUserCount;
}

bool finishBulletin(Console& console, Bulletin& bulletin, const CalendarDate& today,
                    int32_t newUserCount) {
  if (!bulletin.file) return true;
  const std::string year = twoDigitYearText(today.year);
  bulletin.file->write(
      newUsersTrailer(bulletin.form, {today.month, today.day, year}, newUserCount));
  return finishOutput(console, *bulletin.file, bulletin.shownPath);
}

int run(const std::string& configurationPath, Console& console,
        const std::function<CalendarDate()>& today) {
  Settings settings;
  Files files;
  Status status = readSettings(configurationPath, settings);
  if (status.isOk()) status = openFiles(settings, files);
  if (!status.isOk()) {
    showFailure(console, status);
    return kExitFailure;
  }
  const CalendarDate date = today();
  showScanStart(console);
  const int32_t newUserCount = scanUserFile(files, console, NewUserSelection(date));
  if (files.userFile->failed()) {
    // The users after the failed read are unknown: no bulletin is finished.
    showFailure(console, Status::readFailure(settings.userFile, files.userFile->failureReason()));
    return kExitFailure;
  }
  const bool ansiWritten = finishBulletin(console, files.ansi, date, newUserCount);
  const bool plainWritten = finishBulletin(console, files.plain, date, newUserCount);
  return ansiWritten && plainWritten ? kExitSuccess : kExitFailure;
}

constexpr const char* kKesfreshHelp =
    "Usage: kesfresh CONFIGURATION\n"
    "Writes the bulletin of the users whose first call falls in the current\n"
    "month by the local clock (configuration lines 5 and 6) from the host's\n"
    "user file (line 14). kestrel runs it at the end of every run.\n"
    "  kesfresh --help     this text\n"
    "  kesfresh --version  the version\n";

}  // namespace

int runKesfresh(int argc, char** argv) {
  if (const auto code = answerHelpOrVersion(argc, argv, "kesfresh", kKesfreshHelp)) return *code;
  auto console = makeConsole();
  const int code = runKesfresh(argc, argv, *console, localToday);
  return finishConsole(std::move(console), code);
}

int runKesfresh(int argc, char** argv, Console& console,
                const std::function<CalendarDate()>& today) {
  // No argument names no file: the open of an empty path fails.
  return run(argc > 1 ? argv[1] : "", console, today);
}

}  // namespace kestrel
