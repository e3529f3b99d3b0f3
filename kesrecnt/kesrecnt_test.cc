// kesrecnt run whole: through its run function on a screen model and as
// the built program, on small user files, with the bulletins and the log
// compared byte for byte.
#include "kesrecnt/kesrecnt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "bulletins/last_callers_text.h"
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

// The bulletins as a caller receives them: the bulletin text (whose bytes
// are held against expected files in bulletins/) of the rows that the
// run must have found, with the DOS line ends.
std::string expectedBulletin(BulletinForm form, const std::string& title,
                             const std::vector<LastCaller>& rows) {
  // The bulletin text takes a fixed array of slots, so rows must hold no more than
  // kLastCallersRows entries or the copy runs past its end. The callers pass the ten rows that
  // withPlaceholderRows gives.
  std::array<LastCaller, kLastCallersRows> slots;
  std::copy(rows.begin(), rows.end(), slots.begin());
  return crlf(lastCallersBulletinText(form, title, slots));
}
std::string expectedPlain(const std::string& title, const std::vector<LastCaller>& rows) {
  return expectedBulletin(BulletinForm::kPlain, title, rows);
}
std::string expectedAnsi(const std::string& title, const std::vector<LastCaller>& rows) {
  return expectedBulletin(BulletinForm::kAnsi, title, rows);
}

// What a slot without a caller shows, already in the twelve-hour form. The log's version below
// also has a phone number, which the bulletin rows lack.
const LastCaller kPlaceholderRow = {"NoOne Yet", "NoMan's Land", "00-00-00 12:00", "am"};
const char kPlaceholderLog[] =
    "NoOne Yet             NoMan's Land          00-00-00 12:00 am  000-000-0000\n";

// Fills the list up to ten rows behind the given ones; resize would also cut a longer list to ten.
std::vector<LastCaller> withPlaceholderRows(std::vector<LastCaller> rows) {
  rows.resize(10, kPlaceholderRow);
  return rows;
}

// users is the number of records scanned, not of lines listed: the mixed file gives 6 users but
// five lines, and the loop then adds placeholders for slots 5 to 9.
std::string expectedLog(int users, const std::vector<std::string>& lines) {
  std::string out = "\n\n\n\n\nTotal Users Processed = " + std::to_string(users) + "\n\n";
  for (const auto& line : lines) out += line;
  for (size_t i = lines.size(); i < 10; ++i) out += kPlaceholderLog;
  return crlf(out);
}

// The title is centred in 45 columns: the text has 26 characters, which leaves 19 spaces, and the
// odd one goes in front (10 before, 9 after).
const std::string kMyBbsTitle =
    std::string(10, ' ') + "Last Ten Callers To My BBS" + std::string(9, ' ');

// Six users: a 30-character name, a place whose count byte (40) is over
// its limit, a name of count 0 and a place of count 200, two equal last
// calls, year 00 (2000) ranked above 99 (1999), the earliest possible
// call, and a last record that stops inside its last call.
std::string mixedUserFile() {
  std::string file =
      hostUserRecord({"Ann Able", "Boston, MA", "12-21-93 13:05", "555-111-2222", ""});
  file +=
      hostUserRecord({"Bartholomew Montgomery Jones-X", "Saint-Jean-sur-Richelieu, Quebec, Canada",
                      "12-21-93 13:05", "555-222-3333", ""});
  // The record holds a name and a place, but its count bytes decide: kMixedRows and kMixedLog
  // expect both blank, while the call itself still ranks second.
  std::string unnamed = hostUserRecord({"Gone", "Lost", "12-31-99 23:59", "555-333-4444", ""});
  setCountByte(unnamed, kUserNameField, 0);
  setCountByte(unnamed, kCallingFromField, 200);
  file += unnamed;
  file += hostUserRecord({"Zed Zero", "Nowhere", "01-01-00 00:01", "555-000-0001", ""});
  // Counted among the six users but expected in neither list: a call at the earliest possible time
  // must not take a placeholder's slot.
  file += hostUserRecord({"Nobody Home", "Void", "00-00-00 00:00", "555-999-9999", ""});
  // The cut leaves "06-15-93 09", eleven characters of the last call, so the expected time is an
  // hour without minutes. The phone number does not appear in the log either.
  const std::string last = hostUserRecord({"Short Stop", "Tail", "06-15-93 09:45", "555-5", ""});
  return file + cutInside(last, kLastCallField, 11);
}

// The order is latest first, and the two equal calls of 12-21-93 stay in file order, Ann before
// Bartholomew. The clock is converted after ranking: 00:01 becomes 12:01 am, 23:59 becomes 11:59
// pm and 13:05 becomes 01:05 pm. Names and places are cut to 22 characters, as in "Bartholomew
// Montgomery".
const std::vector<LastCaller> kMixedRows = withPlaceholderRows({
    {"Zed Zero", "Nowhere", "01-01-00 12:01", "am"},
    {"", "", "12-31-99 11:59", "pm"},
    {"Ann Able", "Boston, MA", "12-21-93 01:05", "pm"},
    {"Bartholomew Montgomery", "Saint-Jean-sur-Richeli", "12-21-93 01:05", "pm"},
    {"Short Stop", "Tail", "06-15-93 09", "am"},
});

// The log pads names and places to 22 columns but does not cut them to that width, so the
// 30-character name runs straight into the place and pushes the rest of its line to the right.
// These lines would fail if the names were cut for the bulletins before the log was written.
const std::vector<std::string> kMixedLog = {
    "Zed Zero              Nowhere               01-01-00 12:01 am  555-000-0001\n",
    "                                            12-31-99 11:59 pm  555-333-4444\n",
    "Ann Able              Boston, MA            12-21-93 01:05 pm  555-111-2222\n",
    "Bartholomew Montgomery Jones-XSaint-Jean-sur-Richelieu, Quebe12-21-93 01:05 pm  "
    "555-222-3333\n",
    "Short Stop            Tail                  06-15-93 09    am              \n",
};

// Runs in a scratch directory, which is the current one during the run.
class KesrecntTest : public ::testing::Test {
 protected:
  // The old directory is saved before the change. The destructor's body goes back to it before the
  // members are destroyed, so dir_ is no longer the current directory when it goes away.
  KesrecntTest() : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir_.path());
  }
  ~KesrecntTest() override { std::filesystem::current_path(previous_); }

  void configure(const std::vector<std::pair<int, std::string>>& lines) {
    writeFile(dir_.file("kes.cfg"), configurationText(lines));
  }
  void configureBoth(const std::string& bbsName) {
    configure({{1, bbsName}, {14, "users.dat"}, {15, "last.ans"}, {16, "last.txt"}});
  }
  // Runs the program inside the test process on the fixture's console. Several runs in one test
  // share that console, so row() shows what the last of them left.
  int run(const Arguments& args) { return runKesrecnt(args, console_); }
  int run() { return run({"kes.cfg"}); }
  std::string file(const std::string& name) const { return readFile(dir_.file(name)); }
  std::string row(int n) const { return console_.screen().rowText(n); }

  TempDir dir_;
  ScreenConsole console_;

 private:
  std::filesystem::path previous_;
};

// An empty user file is not an error: the run succeeds, the log counts 0 users, and all ten slots
// hold placeholders.
TEST_F(KesrecntTest, EmptyUserFileGivesTenPlaceholders) {
  configureBoth("My BBS");
  writeFile(dir_.file("users.dat"), "");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file("last.ans"), expectedAnsi(kMyBbsTitle, withPlaceholderRows({})));
  EXPECT_EQ(file("last.txt"), expectedPlain(kMyBbsTitle, withPlaceholderRows({})));
  EXPECT_EQ(file("kesrecnt.log"), expectedLog(0, {}));
}

TEST_F(KesrecntTest, MixedUsersGiveTheMostRecentFirst) {
  configureBoth("My BBS");
  writeFile(dir_.file("users.dat"), mixedUserFile());
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file("last.ans"), expectedAnsi(kMyBbsTitle, kMixedRows));
  EXPECT_EQ(file("last.txt"), expectedPlain(kMyBbsTitle, kMixedRows));
  EXPECT_EQ(file("kesrecnt.log"), expectedLog(6, kMixedLog));
  // The plain bulletin is written last, so its status is the one that stays. The blank after
  // "file!" stands where the longer scan prompt had a letter, which shows that the old row was
  // cleared.
  EXPECT_EQ(row(13).substr(0, 28), "Now Creating last.txt file! ");
}

// The first name has 30 characters and keeps 25, the last of them a space, so the title fills its
// 45 columns exactly. With an empty name the 20 characters of fixed text are centred instead, with
// 13 spaces before and 12 after.
TEST_F(KesrecntTest, BbsNameIsCutTo25InTheTitle) {
  static const struct {
    std::string bbsName;
    std::string title;
  } cases[] = {
      {"The Thirty-Character BBS Names", "Last Ten Callers To The Thirty-Character BBS "},
      {"", std::string(13, ' ') + "Last Ten Callers To " + std::string(12, ' ')},
  };
  writeFile(dir_.file("users.dat"), "");
  for (const auto& c : cases) {
    configureBoth(c.bbsName);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(file("last.txt"), expectedPlain(c.title, withPlaceholderRows({}))) << c.bbsName;
  }
}

// With both forms off no bulletin status overwrites row 13, so the scan's own text can be checked:
// 4 spaces, 44 characters of prompt and the figure 6 in column 49, then 31 blanks to the end of an
// 80-column row.
TEST_F(KesrecntTest, ScanShowsTheUserCountInYellow) {
  configure({{1, "My BBS"}, {14, "users.dat"}, {15, "NONE"}, {16, "NONE"}});
  writeFile(dir_.file("users.dat"), mixedUserFile());
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(row(13), "    Looking for Last 10 Callers Processing User 6" + std::string(31, ' '));
  EXPECT_EQ(console_.screen().cell(49, 13).foreground, kYellow);
  EXPECT_EQ(file("kesrecnt.log"), expectedLog(6, kMixedLog));
  EXPECT_EQ(file("NONE"), "<missing>");
}

// Small-letter "none" is taken as a file name and gets the ANSI bulletin. As the plain form is
// off, that file's status is the last one on row 13.
TEST_F(KesrecntTest, OnlyCapitalNoneSwitchesAFormOff) {
  configure({{1, "My BBS"}, {14, "users.dat"}, {15, "none"}, {16, "NONE"}});
  writeFile(dir_.file("users.dat"), "");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(file("none"), expectedAnsi(kMyBbsTitle, withPlaceholderRows({})));
  EXPECT_EQ(file("NONE"), "<missing>");
  EXPECT_EQ(row(13).substr(0, 24), "Now Creating none file! ");
}

// Some cases hold a second bad path further on, such as "nodir/a" behind the missing user file, so
// the expected message also proves which file is opened first. The kept files show that opening a
// bulletin leaves the old one whole until a run gets as far as writing it.
TEST_F(KesrecntTest, OpenFailuresStopInOrderWithExitCode1) {
  static const struct {
    const char* what;
    std::vector<std::pair<int, std::string>> lines;
    const char* argument;  // nullptr: no argument
    bool logIsDirectory;
    const char* message;
    std::vector<std::string> keptFiles;  // opened, and left as they were
  } cases[] = {
      {"missing configuration",
       {},
       "missing.cfg",
       false,
       "Error Opening missing.cfg file for Input ...... Aborting!",
       {}},
      {"no argument",
       {},
       nullptr,
       false,
       "Configuration File Name Not Specified ...... Aborting!",
       {}},
      {"missing user file",
       {{14, "nousers.dat"}, {15, "nodir/a"}},
       "kes.cfg",
       false,
       "Error Opening nousers.dat file for Input ...... Aborting!",
       {}},
      {"empty user file path",
       {{14, ""}},
       "kes.cfg",
       false,
       "Error Opening  file for Input ...... Aborting!",
       {}},
      {"ANSI bulletin",
       {{14, "users.dat"}, {15, "nodir/last.ans"}, {16, "nodir/x"}},
       "kes.cfg",
       false,
       "Error Opening nodir/last.ans file for Output ...... Aborting!",
       {}},
      {"plain bulletin",
       {{14, "users.dat"}, {15, "last.ans"}, {16, "nodir/last.txt"}},
       "kes.cfg",
       false,
       "Error Opening nodir/last.txt file for Output ...... Aborting!",
       {"last.ans"}},
      {"empty plain path",
       {{14, "users.dat"}, {15, "last.ans"}, {16, ""}},
       "kes.cfg",
       false,
       "Error Opening  file for Output ...... Aborting!",
       {"last.ans"}},
      {"log",
       {{14, "users.dat"}, {15, "last.ans"}, {16, "last.txt"}},
       "kes.cfg",
       true,
       "Error Opening kesrecnt.log file for Output ...... Aborting!",
       {"last.ans", "last.txt"}},
  };
  // The paths in the cases are relative, so each case gets a fresh directory and makes it the
  // current one.
  for (const auto& c : cases) {
    TempDir scratch;
    std::filesystem::current_path(scratch.path());
    writeFile(scratch.file("kes.cfg"), configurationText(c.lines));
    writeFile(scratch.file("users.dat"), mixedUserFile());
    // A directory in the log's place makes opening the log fail, which happens only after the
    // scan, when both bulletins are already open.
    if (c.logIsDirectory) std::filesystem::create_directory(scratch.file("kesrecnt.log"));
    for (const auto& name : c.keptFiles) writeFile(scratch.file(name), "last night");
    ScreenConsole console;
    const Arguments arguments = c.argument ? Arguments{c.argument} : Arguments{};
    EXPECT_EQ(runKesrecnt(arguments, console), 1) << c.what;
    const std::string shown = console.screen().rowText(7);
    EXPECT_NE(shown.find(c.message), std::string::npos) << c.what << ": " << shown;
    EXPECT_EQ(console.screen().bells(), 2) << c.what;
    for (const auto& name : c.keptFiles)
      EXPECT_EQ(readFile(scratch.file(name)), "last night") << c.what;
    // A stopped run must also take away the temporary files of the bulletins it had opened, not
    // just leave the old ones in place.
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path()))
      EXPECT_EQ(entry.path().filename().string().find(kTemporaryInfix), std::string::npos)
          << c.what << ": " << entry.path();
    // The log is opened only after the scan, so a run stopped earlier leaves none. The last case
    // is left out because its directory has that very name.
    if (!c.logIsDirectory) {
      EXPECT_FALSE(std::filesystem::exists("kesrecnt.log")) << c.what;
    }
    // Leaves scratch before it is destroyed at the end of this pass, so that the process does not
    // stand in a removed directory.
    std::filesystem::current_path(dir_.path());
  }
}

// /dev/full can be opened, but writes to it fail for lack of space, so this reaches the write
// failure and not the open failure above. The exit code is 1 although the log and the plain
// bulletin are complete.
TEST_F(KesrecntTest, UnwrittenBulletinIsReportedAndTheRestFinished) {
  configure({{1, "My BBS"}, {14, "users.dat"}, {15, "/dev/full"}, {16, "last.txt"}});
  writeFile(dir_.file("users.dat"), mixedUserFile());
  EXPECT_EQ(run(), 1);
  EXPECT_NE(row(7).find("Error Writing /dev/full file for Output ...... Incomplete!"),
            std::string::npos);
  EXPECT_EQ(file("last.txt"), expectedPlain(kMyBbsTitle, kMixedRows));
  EXPECT_EQ(file("kesrecnt.log"), expectedLog(6, kMixedLog));
}

// The built program, as kestrel or an operator starts it.
TEST(KesrecntProgram, WritesTheBulletinsAndTheLog) {
  TempDir dir;
  writeFile(
      dir.file("kes.cfg"),
      configurationText({{1, "My BBS"}, {14, "users.dat"}, {15, "last.ans"}, {16, "last.txt"}}));
  writeFile(dir.file("users.dat"), mixedUserFile());
  const auto result =
      testing::runProgram({testing::programPath("kesrecnt"), "kes.cfg"}, dir.path());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(readFile(dir.file("last.ans")), expectedAnsi(kMyBbsTitle, kMixedRows));
  EXPECT_EQ(readFile(dir.file("last.txt")), expectedPlain(kMyBbsTitle, kMixedRows));
  EXPECT_EQ(readFile(dir.file("kesrecnt.log")), expectedLog(6, kMixedLog));
  // Off a terminal the status texts come out as lines of their own, and the prompt's line ends
  // with the final count.
  EXPECT_NE(result.output.find("Looking for Last 10 Callers Processing User 6\n"),
            std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("Now Creating last.ans file!\n"), std::string::npos);
}

// No configuration file is made here. The misspelt option must therefore be refused before
// "kes.cfg" is opened, or the message would be about the missing file instead.
TEST(KesrecntProgram, StopsWithExitCode1) {
  TempDir dir;
  static const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{},
       "Configuration File Name Not Specified ...... Aborting!\n"
       "Try 'kesrecnt --help'\n"},
      {{"missing.cfg"},
       "Error Opening missing.cfg file for Input ...... Aborting!\n" +
           std::string("No such file or directory\n") +
           "kesrecnt: \"missing.cfg\": No such file or directory\n"},
      {{"--chek", "kes.cfg"}, "kesrecnt: unknown option '--chek'\nTry 'kesrecnt --help'\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> argv = {testing::programPath("kesrecnt")};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const auto result = testing::runProgram(argv, dir.path());
    EXPECT_EQ(result.exitCode, 1) << c.message;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
  }
}

// kestrel starts kesrecnt with its own configuration path; "none" in
// small letters in line 15 is a file name here, so kestrel starts it and
// it writes its ANSI bulletin to a file of that name.
TEST(KesrecntProgram, RunsFromKestrel) {
  TempDir dir;
  std::vector<std::pair<int, std::string>> lines = {
      {1, "My BBS"}, {14, "users.dat"}, {15, "none"}, {16, "last.txt"}};
  for (int n = 2; n <= 13; ++n) lines.emplace_back(n, "NONE");
  writeFile(dir.file("kes.cfg"), configurationText(lines));
  writeFile(dir.file("users.dat"), mixedUserFile());
  const auto result =
      testing::runProgram({testing::programPath("kestrel"), "kes.cfg", "S"}, dir.path());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(readFile(dir.file("none")), expectedAnsi(kMyBbsTitle, kMixedRows));
  EXPECT_EQ(readFile(dir.file("last.txt")), expectedPlain(kMyBbsTitle, kMixedRows));
  EXPECT_EQ(readFile(dir.file("kesrecnt.log")), expectedLog(6, kMixedLog));
}

// On a terminal: the figure drawn lazily still ends on the last count,
// in yellow, and the open-failure message stands on row 7.
TEST(KesrecntProgram, DrawsItsScreenOnATerminal) {
  // 4321 records give a figure of four digits in columns 49 to 52. The 53 columns compared include
  // the blank behind it, so a stale count or a leftover digit would fail the test.
  TempDir dir;
  writeFile(dir.file("kes.cfg"),
            configurationText({{1, "My BBS"}, {14, "users.dat"}, {15, "NONE"}, {16, "NONE"}}));
  std::string users;
  for (int i = 0; i < 4321; ++i) users += hostUserRecord({"U", "P", "01-01-93 10:00", "", ""});
  writeFile(dir.file("users.dat"), users);
  const auto scan =
      testing::runOnTerminal({testing::programPath("kesrecnt"), "kes.cfg"}, dir.path());
  EXPECT_EQ(scan.exitCode, 0);
  EXPECT_EQ(scan.screen.textAt(1, 13, 53), "    Looking for Last 10 Callers Processing User 4321 ");
  EXPECT_EQ(scan.screen.cell(49, 13).foreground, kYellow);
  EXPECT_EQ(scan.unknownSequences, 0);
  // The second run names a file that does not exist, to check the message and its two bells on a
  // real terminal as the screen model checks them above.
  const auto stop =
      testing::runOnTerminal({testing::programPath("kesrecnt"), "no.cfg"}, dir.path());
  EXPECT_EQ(stop.exitCode, 1);
  EXPECT_NE(stop.screen.rowText(7).find("Error Opening no.cfg file for Input ...... Aborting!"),
            std::string::npos)
      << stop.screen.rowText(7);
  EXPECT_EQ(stop.screen.bells(), 2);
}

}  // namespace
}  // namespace kestrel
