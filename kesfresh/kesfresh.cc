/*
 * Lists the users whose first call falls in today's month in up to two bulletins, one for each
 * form. runKesfresh hands a NewUsers object to runUserFileProgram. Its start ties both bulletins
 * to the run's files, writes the headers and takes the date; scan writes a row for each matching
 * record; finish adds the trailers with the count. start must come first, as the other two use the
 * pointers and the date it sets.
 */
#include "kesfresh/kesfresh.h"

#include <cstdint>
#include <string>

#include "board/configured_files.h"
#include "board/dos_path.h"
#include "board/host_user_record.h"
#include "board/user_file_program.h"
#include "board/user_file_scan.h"
#include "bulletins/new_users_text.h"
#include "console/console.h"
#include "kesfresh/new_user_selection.h"
#include "platform/exit_codes.h"
#include "text/saturating.h"

namespace kestrel {
namespace {

// A bulletin of the pair in its form, with the row reused for every user.
struct FormBulletin {
  BulletinForm form;
  PairedBulletin* paired = nullptr;
  std::string row;
};

void writeRow(FormBulletin& bulletin, const HostUserRecord& record) {
  if (!bulletin.paired->file) return;
  makeNewUserRow(bulletin.form, record.userName(), record.callingFrom(), record.firstCall(),
                 bulletin.row);
  bulletin.paired->file->write(bulletin.row);
}

bool finishBulletin(Console& console, FormBulletin& bulletin, const CalendarDate& today,
                    int32_t newUserCount) {
  OutputFile* file = bulletin.paired->file.get();
  // A bulletin that is switched off has no file and counts as finished, so it does not spoil the
  // exit code.
  if (file == nullptr) return true;
  const std::string year = twoDigitYearText(today.year);
  file->write(newUsersTrailer(bulletin.form, {today.month, today.day, year}, newUserCount));
  return finishOutput(console, *file, bulletin.paired->shownPath);
}

// Rows go to the bulletins as the users are found; none is kept.
class NewUsers : public UserFileProgram {
 public:
  explicit NewUsers(const std::function<CalendarDate()>& today) : today_(today) {}

  ConfigLine ansiLine() const override { return ConfigLine::kNewUsersAnsi; }
  ConfigLine plainLine() const override { return ConfigLine::kNewUsersPlain; }

  // Each bulletin that is on starts with its header box.
  void start(UserFileRun& run, Console& console) override {
    // Only addresses are kept, so the run must live until finish has used them.
    ansi_.paired = &run.ansi;
    plain_.paired = &run.plain;
    for (FormBulletin* bulletin : {&ansi_, &plain_}) {
      if (bulletin->paired->file) bulletin->paired->file->write(newUsersHeader(bulletin->form));
    }
    // Asked once and kept, so the rows and the trailer speak of the same day even when the scan
    // passes midnight.
    date_ = today_();
    console.setTextColour(kYellow);
    showStatus(console, 5, "Checking User ");
  }

  void scan(UserFileRun& run, Console& console) override {
    HostUserReader reader(*run.userFile);
    HostUserRecord record;
    const NewUserSelection selection(date_);
    int32_t userCount = 0;
    // "%ld to find all New Users!": the rest of the line moves only when
    // the count gains a digit.
    ProgressFigure figure(19, kStatusRow);
    while (reader.next(record)) {
      countOne(userCount);
      if (figure.show(console, userCount)) console.writeProgress(" to find all New Users!");
      // Skipped users are counted above already: the screen shows the records read, the trailer
      // only those listed.
      if (!selection.isNewUser(record.firstCall())) continue;
      writeRow(ansi_, record);
      writeRow(plain_, record);
      countOne(newUserCount_);
    }
    if (figure.finish(console)) console.writeProgress(" to find all New Users!");
  }

  int finish(UserFileRun&, Console& console) override {
    // Both are finished before either result is looked at; with the calls joined by &&, a failed
    // first would leave the second without its trailer.
    const bool ansiWritten = finishBulletin(console, ansi_, date_, newUserCount_);
    const bool plainWritten = finishBulletin(console, plain_, date_, newUserCount_);
    return ansiWritten && plainWritten ? kExitSuccess : kExitFailure;
  }

 private:
  // A reference, not a copy: the function must outlive this object, as the parameter of
  // runKesfresh does.
  const std::function<CalendarDate()>& today_;
  CalendarDate date_{};
  FormBulletin ansi_{BulletinForm::kAnsi, nullptr, {}};
  FormBulletin plain_{BulletinForm::kPlain, nullptr, {}};
  int32_t newUserCount_ = 0;
};

}  // namespace

const std::string_view kKesfreshHelp =
    "Usage: kesfresh CONFIGURATION\n"
    "Writes the bulletin of the users whose first call falls in the current\n"
    "month by the local clock (configuration lines 5 and 6) from the host's\n"
    "user file (line 14). kestrel runs it at the end of every run. Off a\n"
    "terminal a failure's reason is followed by a line naming the\n"
    "configuration line and the path in quotes.\n"
    "Off a terminal a dated line on standard error marks each run's start and\n"
    "its end with the exit code (KESTREL_TRACE=off leaves them out).\n"
    "  kesfresh --help     this text\n"
    "  kesfresh --version  the version\n";

const Program kKesfreshProgram{
    .name = "kesfresh", .help = kKesfreshHelp, .run = runKesfresh, .traced = true};

int runKesfresh(const Arguments& arguments, Console& console) {
  return runKesfresh(arguments, console, localToday);
}

int runKesfresh(const Arguments& arguments, Console& console,
                const std::function<CalendarDate()>& today) {
  NewUsers program(today);
  return runUserFileProgram(arguments, console, program);
}

}  // namespace kestrel
