// kesfresh run whole: through its run function on a screen model with a
// given date, and as the built program under a fixed clock (libfaketime)
// and under the real one.
#include "kesfresh/kesfresh.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "bulletins/new_users_text.h"
#include "console/screen_model.h"
#include "platform/files.h"
#include "testing/host_user_fixture.h"
#include "testing/pty_runner.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::configurationText;
using testing::crlf;
using testing::cutInside;
using testing::hostUserRecord;
using testing::readFile;
using testing::setCountByte;
using testing::TempDir;
using testing::writeFile;

// A user the bulletin must list: the fields as the user file gives them.
struct Row {
  std::string name, place, firstCall;
};

// The bulletin as a caller receives it: the bulletin text (whose bytes
// are held against expected files in bulletins/) of the users and the
// period that the run must have found, with the DOS line ends. period is
// "MM-01-YY to MM-DD-YY", count the six-column figure.
std::string expectedBulletin(BulletinForm form, const std::vector<Row>& rows,
                             const std::string& period, const std::string& count) {
  std::string out = newUsersHeader(form);
  std::string row;
  for (const Row& r : rows) {
    makeNewUserRow(form, r.name, r.place, r.firstCall, row);
    out += row;
  }
  // Cut by position: in "12-01-93 to 12-03-93" offset 0 gives month 12, offset 15 day 03 and
  // offset 6 year 93. The year is a view into period, which outlives the call below.
  const NewUsersToday today{std::stoi(period.substr(0, 2)), std::stoi(period.substr(15, 2)),
                            std::string_view(period).substr(6, 2)};
  // stoi skips the leading blanks, so "     3" becomes 3. The line ends are converted once, over
  // the whole joined text.
  return crlf(out + newUsersTrailer(form, today, std::stoi(count)));
}
std::string expectedAnsi(const std::vector<Row>& rows, const std::string& period,
                         const std::string& count) {
  return expectedBulletin(BulletinForm::kAnsi, rows, period, count);
}
std::string expectedPlain(const std::vector<Row>& rows, const std::string& period,
                          const std::string& count) {
  return expectedBulletin(BulletinForm::kPlain, rows, period, count);
}

// Users of December 1993 and around it: a 30-character name, a 31-
// character place cut from a count byte of 40, an empty name (count
// byte 200), a later day of the month, the same month of an earlier
// year, another month, and a last record cut inside its first call.
std::string december93Users() {
  std::string file = hostUserRecord({"Ann Able", "Boston, MA", "", "", "12-01-93"});
  file += hostUserRecord({"Bartholomew Montgomery Jones-X",
                          "Saint-Jean-sur-Richelieu, Quebec, Canada", "", "", "12-05-93"});
  std::string unnamed = hostUserRecord({"Gone", "Lost", "", "", "12-31-93"});
  setCountByte(unnamed, kUserNameField, 200);
  file += unnamed;
  file += hostUserRecord({"Old Timer", "Salem", "", "", "12-02-92"});
  file += hostUserRecord({"Novem Ber", "Rome", "", "", "11-30-93"});
  const std::string last = hostUserRecord({"Cut Short", "Tail", "", "", "12-20-93"});
  // The cut record is still read and counted, giving 6 users on the screen, but "12-2" without a
  // year matches no month, so it is not listed.
  return file + cutInside(last, kFirstCallField, 4);  // "12-2", then zeros
}

// The rows come in file order. The place is cut to its first 31 characters, and the user with the
// count byte of 200 stays listed, with an empty name.
const std::vector<Row> kDecember93Rows = {
    {"Ann Able", "Boston, MA", "12-01-93"},
    {"Bartholomew Montgomery Jones-X", "Saint-Jean-sur-Richelieu, Quebe", "12-05-93"},
    {"", "Lost", "12-31-93"},
};

class KesfreshTest : public ::testing::Test {
 protected:
  // The configurations name their files by relative paths, so each test works inside its own
  // temporary directory.
  KesfreshTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
  }
  // Runs before dir_ is destroyed, so the directory is no longer the current one when it goes.
  ~KesfreshTest() override { std::filesystem::current_path(previous_); }

  void configure(const std::vector<std::pair<int, std::string>>& lines) {
    writeFile(dir_.file("kes.cfg"), configurationText(lines));
  }
  void configureBoth() { configure({{5, "new.ans"}, {6, "new.txt"}, {14, "users.dat"}}); }
  int run(CalendarDate today, const Arguments& args = {"kes.cfg"}) {
    int asked = 0;
    const int code = runKesfresh(args, console_, [&] {
      ++asked;
      return today;
    });
    // At most one question, not exactly one: a run that stops while opening its files does not ask
    // for the date.
    EXPECT_LE(asked, 1);
    return code;
  }
  std::string file(const std::string& name) const { return readFile(dir_.file(name)); }
  std::string row(int n) const { return console_.screen().rowText(n); }

  TempDir dir_;
  ScreenConsole console_;

 private:
  std::filesystem::path previous_;
};

TEST_F(KesfreshTest, ListsTheUsersOfThisMonthWithTheirDots) {
  configureBoth();
  writeFile(dir_.file("users.dat"), december93Users());
  // Today is the 3rd, yet the users of the 5th and the 31st are expected: the whole month counts,
  // while the period in the trailer ends today.
  EXPECT_EQ(run({1993, 12, 3}), 0);
  EXPECT_EQ(file("new.ans"), expectedAnsi(kDecember93Rows, "12-01-93 to 12-03-93", "     3"));
  EXPECT_EQ(file("new.txt"), expectedPlain(kDecember93Rows, "12-01-93 to 12-03-93", "     3"));
  // All 6 records are counted, not just the 3 listed. The text is 42 characters long, and 38
  // blanks fill the row to 80.
  EXPECT_EQ(row(13), "    Checking User 6 to find all New Users!" + std::string(38, ' '));
  EXPECT_EQ(console_.screen().cell(5, 13).foreground, kYellow);
}

TEST_F(KesfreshTest, DatesPickTheirMonthOnly) {
  // November takes the one user of that month; December 1992 takes the one of the year before and
  // leaves out the three of 1993, so both month and year must match. The last two periods have no
  // user and still give a whole bulletin.
  static const struct {
    CalendarDate today;
    const char* period;
    std::vector<Row> rows;
  } cases[] = {
      {{1993, 11, 30}, "11-01-93 to 11-30-93", {{"Novem Ber", "Rome", "11-30-93"}}},
      {{1992, 12, 1}, "12-01-92 to 12-01-92", {{"Old Timer", "Salem", "12-02-92"}}},
      {{2000, 1, 1}, "01-01-00 to 01-01-00", {}},
      {{1993, 10, 9}, "10-01-93 to 10-09-93", {}},
  };
  configure({{5, "NONE"}, {6, "new.txt"}, {14, "users.dat"}});
  writeFile(dir_.file("users.dat"), december93Users());
  for (const auto& c : cases) {
    EXPECT_EQ(run(c.today), 0);
    const std::string count = "     " + std::to_string(c.rows.size());
    // Every case writes the same new.txt, so each run must replace the text of the one before.
    EXPECT_EQ(file("new.txt"), expectedPlain(c.rows, c.period, count)) << c.period;
  }
  // readFile gives this text for a file that is not there: NONE switched the bulletin off and was
  // not taken as a path.
  EXPECT_EQ(file("NONE"), "<missing>");
}

TEST_F(KesfreshTest, JanuaryOf2000ReadsYear00) {
  configureBoth();
  // Only the year differs between the two first calls, 00 against 99, so a test of the month alone
  // would list both.
  writeFile(dir_.file("users.dat"), hostUserRecord({"Y Two K", "Here", "", "", "01-01-00"}) +
                                        hostUserRecord({"Late", "There", "", "", "01-01-99"}));
  EXPECT_EQ(run({2000, 1, 15}), 0);
  const std::vector<Row> rows = {{"Y Two K", "Here", "01-01-00"}};
  EXPECT_EQ(file("new.ans"), expectedAnsi(rows, "01-01-00 to 01-15-00", "     1"));
}

TEST_F(KesfreshTest, EmptyUserFileGivesTheBoxesAndCount0) {
  configure({{5, "none"}, {6, "NONE"}, {14, "users.dat"}});
  writeFile(dir_.file("users.dat"), "");
  EXPECT_EQ(run({2026, 10, 31}), 0);
  EXPECT_EQ(file("none"), expectedAnsi({}, "10-01-26 to 10-31-26", "     0"));
}

TEST_F(KesfreshTest, OpenFailuresStopWithExitCode1) {
  // Where a case has two bad paths, the message names the one tried first: the user file comes
  // before the bulletins, and the ANSI bulletin before the plain one. An empty path is tried as it
  // stands, which leaves two blanks in the message.
  static const struct {
    const char* what;
    std::vector<std::pair<int, std::string>> lines;
    const char* argument;  // nullptr: no argument
    const char* message;
    bool ansiOpened;  // and left as it was
  } cases[] = {
      {"missing configuration",
       {},
       "missing.cfg",
       "Error Opening missing.cfg file for Input ...... Aborting!",
       false},
      {"no argument", {}, nullptr, "Configuration File Name Not Specified ...... Aborting!", false},
      {"missing user file",
       {{5, "nodir/a"}, {14, "nousers.dat"}},
       "kes.cfg",
       "Error Opening nousers.dat file for Input ...... Aborting!",
       false},
      {"empty user file path",
       {{14, ""}},
       "kes.cfg",
       "Error Opening  file for Input ...... Aborting!",
       false},
      {"ANSI bulletin",
       {{5, "nodir/new.ans"}, {6, "nodir/x"}, {14, "users.dat"}},
       "kes.cfg",
       "Error Opening nodir/new.ans file for Output ...... Aborting!",
       false},
      {"plain bulletin",
       {{5, "new.ans"}, {6, "nodir/new.txt"}, {14, "users.dat"}},
       "kes.cfg",
       "Error Opening nodir/new.txt file for Output ...... Aborting!",
       true},
  };
  for (const auto& c : cases) {
    TempDir scratch;
    std::filesystem::current_path(scratch.path());
    writeFile(scratch.file("kes.cfg"), configurationText(c.lines));
    writeFile(scratch.file("users.dat"), december93Users());
    // The ANSI bulletin opens before the plain one fails. Its old text must survive, so opening
    // alone may not empty or replace the file.
    if (c.ansiOpened) writeFile(scratch.file("new.ans"), "last month");
    ScreenConsole console;
    const Arguments arguments = c.argument ? Arguments{c.argument} : Arguments{};
    bool asked = false;
    EXPECT_EQ(runKesfresh(arguments, console,
                          [&] {
                            asked = true;
                            return CalendarDate{1993, 12, 3};
                          }),
              1)
        << c.what;
    // The date is asked in start, after the files are opened, so a failed opening must leave it
    // unasked.
    EXPECT_FALSE(asked) << c.what;
    EXPECT_NE(console.screen().rowText(7).find(c.message), std::string::npos) << c.what;
    EXPECT_EQ(console.screen().bells(), 2) << c.what;
    if (c.ansiOpened) {
      EXPECT_EQ(readFile(scratch.file("new.ans")), "last month") << c.what;
    }
    // No name holding kTemporaryInfix may stay behind, not even when the ANSI output was open
    // already.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
      EXPECT_EQ(entry.path().filename().string().find(kTemporaryInfix), std::string::npos)
          << c.what << ": " << entry.path();
    std::filesystem::current_path(dir_.path());
  }
}

TEST_F(KesfreshTest, UnwrittenBulletinIsReportedAndTheOtherFinished) {
  // /dev/full opens for writing but fails each write for lack of space, so the failure shows only
  // after both bulletins were opened. Exit code 1 tells of it, and the plain bulletin must still
  // get its rows and trailer.
  configure({{5, "/dev/full"}, {6, "new.txt"}, {14, "users.dat"}});
  writeFile(dir_.file("users.dat"), december93Users());
  EXPECT_EQ(run({1993, 12, 3}), 1);
  EXPECT_NE(row(7).find("Error Writing /dev/full file for Output ...... Incomplete!"),
            std::string::npos);
  EXPECT_EQ(file("new.txt"), expectedPlain(kDecember93Rows, "12-01-93 to 12-03-93", "     3"));
}

// The built program, under a fixed clock through libfaketime.
const char kFakeTimeLibrary[] = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

testing::RunResult runAt(const TempDir& dir, const std::string& when) {
  // The @ sets where the clock starts, and it runs on from there; TZ=UTC makes the local date the
  // one written in when.
  return testing::runProgram(
      {testing::programPath("kesfresh"), "kes.cfg"}, dir.path(), "",
      {std::string("LD_PRELOAD=") + kFakeTimeLibrary, "FAKETIME=@" + when, "TZ=UTC",
       // The sanitizer runtime need not come first.
       "ASAN_OPTIONS=verify_asan_link_order=0"});
}

TEST(KesfreshProgram, UsesTheLocalClock) {
  KESTREL_NEEDS_TOOL(std::filesystem::exists(kFakeTimeLibrary), "libfaketime (faketime)");
  TempDir dir;
  writeFile(dir.file("kes.cfg"),
            configurationText({{5, "new.ans"}, {6, "new.txt"}, {14, "users.dat"}}));
  writeFile(dir.file("users.dat"), december93Users());
  // The second case starts one minute before February, so the run has 60 seconds in which the date
  // is still January 31. None of the users first called in 2000, hence 0 rows.
  static const struct {
    const char* when;
    const char* period;
    size_t rows;
  } cases[] = {
      {"1993-12-03 10:00:00", "12-01-93 to 12-03-93", 3},
      {"2000-01-31 23:59:00", "01-01-00 to 01-31-00", 0},
  };
  for (const auto& c : cases) {
    const auto result = runAt(dir, c.when);
    EXPECT_EQ(result.exitCode, 0) << result.output;
    const std::vector<Row> rows(kDecember93Rows.begin(), kDecember93Rows.begin() + c.rows);
    const std::string count = "     " + std::to_string(c.rows);
    EXPECT_EQ(readFile(dir.file("new.ans")), expectedAnsi(rows, c.period, count)) << c.when;
    EXPECT_EQ(readFile(dir.file("new.txt")), expectedPlain(rows, c.period, count)) << c.when;
    // Off a terminal the count line must hold the last figure, 6, and end with a line break.
    EXPECT_NE(result.output.find("Checking User 6 to find all New Users!\n"), std::string::npos)
        << result.output;
  }
}

// kestrel starts kesfresh with its own configuration path. kestrel reads
// "none" in line 5 as NONE, but line 6 names a file, so it starts
// kesfresh, which takes "none" as a file name.
TEST(KesfreshProgram, RunsFromKestrel) {
  KESTREL_NEEDS_TOOL(std::filesystem::exists(kFakeTimeLibrary), "libfaketime (faketime)");
  TempDir dir;
  std::vector<std::pair<int, std::string>> lines = {{5, "none"}, {6, "new.txt"}, {14, "users.dat"}};
  for (int n : {2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 15, 16}) lines.emplace_back(n, "NONE");
  writeFile(dir.file("kes.cfg"), configurationText(lines));
  writeFile(dir.file("users.dat"), december93Users());
  const auto result = testing::runProgram(
      {testing::programPath("kestrel"), "kes.cfg", "S"}, dir.path(), "",
      {std::string("LD_PRELOAD=") + kFakeTimeLibrary, "FAKETIME=@1993-12-03 10:00:00", "TZ=UTC",
       "ASAN_OPTIONS=verify_asan_link_order=0"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(readFile(dir.file("none")),
            expectedAnsi(kDecember93Rows, "12-01-93 to 12-03-93", "     3"));
  EXPECT_EQ(readFile(dir.file("new.txt")),
            expectedPlain(kDecember93Rows, "12-01-93 to 12-03-93", "     3"));
}

TEST(KesfreshProgram, ReadsTodayWithoutAFakeClock) {
  TempDir dir;
  writeFile(dir.file("kes.cfg"),
            configurationText({{5, "NONE"}, {6, "new.txt"}, {14, "users.dat"}}));
  writeFile(dir.file("users.dat"), "");
  const auto period = [] {
    // Asks the clock anew at each call. The 01 is literal text, so 9 March 2031 gives "03-01-31 to
    // 03-09-31".
    const std::time_t now = std::time(nullptr);
    char text[32];
    std::strftime(text, sizeof text, "%m-01-%y to %m-%d-%y", std::localtime(&now));
    return std::string(text);
  };
  const std::string before = period();
  const auto result =
      testing::runProgram({testing::programPath("kesfresh"), "kes.cfg"}, dir.path());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  // A run across midnight may give either day.
  const std::string bulletin = readFile(dir.file("new.txt"));
  // The second period is asked after the run, and only when the first does not match.
  EXPECT_TRUE(bulletin == expectedPlain({}, before, "     0") ||
              bulletin == expectedPlain({}, period(), "     0"))
      << bulletin;
}

TEST(KesfreshProgram, StopsWithExitCode1) {
  TempDir dir;
  const auto noArgument = testing::runProgram({testing::programPath("kesfresh")}, dir.path());
  EXPECT_EQ(noArgument.exitCode, 1);
  EXPECT_NE(noArgument.output.find("Configuration File Name Not Specified ...... Aborting!\n"
                                   "Try 'kesfresh --help'\n"),
            std::string::npos)
      << noArgument.output;
  // Here none is a path and no such file exists, so even with both bulletins off the run must fail
  // on its user file.
  writeFile(dir.file("kes.cfg"), configurationText({{5, "NONE"}, {6, "NONE"}, {14, "none"}}));
  const auto lowerCase =
      testing::runProgram({testing::programPath("kesfresh"), "kes.cfg"}, dir.path());
  EXPECT_EQ(lowerCase.exitCode, 1);
  EXPECT_NE(lowerCase.output.find("Error Opening none file for Input ...... Aborting!"),
            std::string::npos)
      << lowerCase.output;
}

// On a terminal: the figure drawn lazily still ends on the last count,
// with the rest of its line, in yellow.
TEST(KesfreshProgram, DrawsItsScreenOnATerminal) {
  TempDir dir;
  writeFile(dir.file("kes.cfg"), configurationText({{5, "NONE"}, {6, "NONE"}, {14, "users.dat"}}));
  std::string users;
  // 4321 users make the figure grow from one digit to four, so the rest of the line has to move at
  // 10, 100 and 1000. The last count is no round number, so a figure drawn only now and then would
  // not end on it by chance.
  for (int i = 0; i < 4321; ++i) users += hostUserRecord({"U", "P", "", "", "01-01-93"});
  writeFile(dir.file("users.dat"), users);
  const auto run =
      testing::runOnTerminal({testing::programPath("kesfresh"), "kes.cfg"}, dir.path());
  EXPECT_EQ(run.exitCode, 0);
  // 18 characters before the figure, 4 digits and 23 characters after it make 45; the 46th is a
  // blank, showing that nothing is left over just to the right.
  EXPECT_EQ(run.screen.textAt(1, 13, 46), "    Checking User 4321 to find all New Users! ");
  EXPECT_EQ(run.screen.cell(19, 13).foreground, kYellow);
  EXPECT_EQ(run.unknownSequences, 0);
}

}  // namespace
}  // namespace kestrel
