/*
 * Exercises whole runs in two ways: in process through TestBoard, whose screen and files are then
 * examined, and as a separate program beside stub companions, on a terminal or with its output
 * captured. A test writes the input files, points configuration lines at them by number, runs, and
 * compares exit code, screen and files. The text "<missing>" stands for a file that does not
 * exist, which keeps it apart from one that exists and is empty.
 */
#include "kestrel/run_driver.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "console/open_failure.h"
#include "console/screen_model.h"
#include "kestrel/test_board.h"
#include "platform/files.h"
#include "testing/pty_runner.h"
#include "testing/test_support.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

using testing::programPath;
using testing::readFile;
using testing::runProgram;
using testing::TempDir;
using testing::TestBoard;
using testing::writeFile;

// The caller's date is a day after the opening line's, so the start and end of the period can be
// told apart. The opening line mentions ANSI, which would show in the counters if it were taken
// for a caller.
const std::string kSmallLog =
    "Spitfire log opened on 01-04-93 at 00:00  ANSI Color Graphics Selected.\r\n"
    "CALLER # 1201\r\n"
    "   JOHN MARSHALL called at 09:14 on 01-05-93\r\n"
    "  Connected at 2400 bps.\r\n";

// The message of a file that could not be opened, as row 7 shows it.
std::string openFailureRow(const std::string& path, Direction direction) {
  // Draws the failure on a console of its own, so the expected row carries the same wording and
  // system reason as the real one.
  ScreenConsole console;
  showOpenFailure(console, path, direction);
  return console.screen().rowText(7);
}

// The arguments of textAt are column, row and length. The rule and the version are read one cell
// past their text, which must be blank.
void expectStartUpScreen(const ScreenModel& screen) {
  EXPECT_EQ(screen.textAt(29, 1, 22), "Orv Software Presents!");
  EXPECT_EQ(screen.textAt(18, 2, 44), "KESTREL, Bulletin Creator for Spitfire BBS's");
  EXPECT_EQ(screen.textAt(18, 3, 45), std::string(44, '-') + " ");
  EXPECT_EQ(screen.textAt(34, 4, 13), "Version 2.10 ");
  EXPECT_EQ(screen.cell(29, 1).foreground, kLightRed);
  EXPECT_EQ(screen.cell(34, 4).foreground, kLightRed);
}

TEST(RunDriverTest, WrongArgumentCountStopsAfterTheStartUpScreen) {
  // The first entry is the program's name, so these are runs with one, three and no arguments,
  // where two are needed.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"kestrel", "KESTREL.CFG"},
        std::vector<std::string>{"kestrel", "KESTREL.CFG", "S", "X"},
        std::vector<std::string>{"kestrel"}}) {
    TestBoard board;
    EXPECT_EQ(board.runWith(arguments), 1);
    expectStartUpScreen(board.screen());
    EXPECT_EQ(board.screen().textAt(20, 7, 40), "Command Line Incorrect! ....ABORTING....");
    EXPECT_EQ(board.screen().textAt(25, 8, 30), "Example: KESTREL KESTREL.CFG S");
    EXPECT_EQ(board.screen().cell(20, 7).foreground, kLightBlue);
  }
}

TEST(RunDriverTest, MissingConfigurationIsAnInputFailure) {
  TestBoard board;
  const std::string path = board.dir().file("NO SUCH.CFG");
  EXPECT_EQ(board.runWith({"kestrel", path, "S"}), 1);
  expectStartUpScreen(board.screen());
  EXPECT_EQ(board.screen().rowText(7), openFailureRow(path, Direction::kInput));
  EXPECT_EQ(board.screen().bells(), 2);
}

TEST(RunDriverTest, CompleteRunEndsWithZero) {
  TestBoard board;
  board.write("CALLERS.LOG", kSmallLog);
  board.write("CNACT.LOG", "-> Begun Mon 01-04-93\r\n 4 Messages Imported\r\n");
  board.setFile(2, "CALLERS.LOG");
  for (int n : {3, 4, 7, 8, 12, 13}) board.setFile(n, "out" + std::to_string(n));
  board.setFile(11, "CNACT.LOG");
  EXPECT_EQ(board.run(), 0);
  for (int n : {3, 4, 7, 8, 12, 13}) EXPECT_NE(board.readLine(n), "") << "line " << n;
  // The first line gives the start date and is not counted.
  const std::string stats = board.readLine(8);
  EXPECT_NE(stats.find("for 01-04-93 to 01-05-93\r\n"), std::string::npos);
  EXPECT_NE(stats.find("Ansi Users 0    "), std::string::npos);
  EXPECT_NE(stats.find("2400 Baud 1    "), std::string::npos);
}

// Each file that cannot be opened ends the run with its configured text
// on row 7 and exit code 1; what comes later in the run is not touched.
TEST(RunDriverTest, EveryOpenFailureEndsTheRunWithOne) {
  struct Case {
    int failingLine;
    Direction direction;
    std::vector<int> untouched;  // lines whose files must not exist
  };
  // The rows follow the order in which a run opens its files, which is not the order of the line
  // numbers: the caller log, statistics, uploads, then net-mail with 13 before 12, and last the
  // net-mail log. Moving an open in the driver changes which files belong in untouched.
  const Case cases[] = {
      {2, Direction::kInput, {3, 4, 7, 8, 12, 13}},
      {7, Direction::kOutput, {3, 4, 8, 12, 13}},
      {8, Direction::kOutput, {3, 4, 12, 13}},
      {3, Direction::kOutput, {4, 12, 13}},
      {4, Direction::kOutput, {12, 13}},
      {13, Direction::kOutput, {12}},
      {12, Direction::kOutput, {}},
      {11, Direction::kInput, {}},
  };
  for (const Case& c : cases) {
    TestBoard board;
    board.write("CALLERS.LOG", kSmallLog);
    board.write("CNACT.LOG", "");
    board.setFile(2, "CALLERS.LOG");
    for (int n : {3, 4, 7, 8, 12, 13}) board.setFile(n, "out" + std::to_string(n));
    board.setFile(11, "CNACT.LOG");
    // Replaces the good path set above. A directory that does not exist makes opening fail for
    // input and output alike.
    board.set(c.failingLine, board.dir().file("missing dir/file"));
    EXPECT_EQ(board.run(), 1) << "line " << c.failingLine;
    EXPECT_EQ(board.screen().rowText(7), openFailureRow(board.line(c.failingLine), c.direction))
        << "line " << c.failingLine;
    for (int n : c.untouched)
      EXPECT_EQ(board.readLine(n), "<missing>") << "line " << c.failingLine << ", " << n;
  }
}

TEST(RunDriverTest, AFailingPlainUploadsFileLeavesTheAnsiOneAsItWas) {
  TestBoard board;
  board.write("CALLERS.LOG", kSmallLog);
  // The ANSI form opens before the plain one fails. Its old text survives because new bulletins
  // are put in place only at the end of a run that was not stopped.
  board.write("UPLOADS.ANS", "last night");
  board.setFile(2, "CALLERS.LOG");
  board.setFile(3, "UPLOADS.ANS");
  board.set(4, board.dir().file("missing/UPLOADS.TXT"));
  EXPECT_EQ(board.run(), 1);
  EXPECT_EQ(board.screen().rowText(7), openFailureRow(board.line(4), Direction::kOutput));
  EXPECT_EQ(board.read("UPLOADS.ANS"), "last night");
}

TEST(RunDriverTest, BothNetMailFilesFailingNamesLineThirteen) {
  TestBoard board;
  board.set(12, board.dir().file("missing/NETMAIL.ANS"));
  board.set(13, board.dir().file("missing/NETMAIL.TXT"));
  EXPECT_EQ(board.run(), 1);
  EXPECT_EQ(board.screen().rowText(7), openFailureRow(board.line(13), Direction::kOutput));
}

// Without a caller log the statistics and uploads files are not touched,
// and the net-mail bulletin is still written; "none" counts as NONE on
// lines 2 to 13, and a net-mail file without a log is left empty.
TEST(RunDriverTest, SwitchedOffInputsAreSkipped) {
  TestBoard board;
  board.set(2, "none");
  board.setFile(3, "UPLOADS.ANS");
  board.setFile(7, "STATS.ANS");
  board.write("CNACT.LOG", "-> Begun Mon 01-04-93\r\n 4 Messages Imported\r\n");
  board.setFile(11, "CNACT.LOG");
  board.setFile(13, "NETMAIL.TXT");
  board.set(12, "none");
  EXPECT_EQ(board.run(), 0);
  EXPECT_EQ(board.read("UPLOADS.ANS"), "<missing>");
  EXPECT_EQ(board.read("STATS.ANS"), "<missing>");
  EXPECT_NE(board.read("NETMAIL.TXT").find("4 Messages Imported"), std::string::npos);
  EXPECT_EQ(board.shownOnRows(13, 14),
            "Creating Net-Mail Files " + board.line(13) + " and NONE...");

  // No net-mail log is set, so the bulletin is opened and put in place but nothing is written to
  // it: the file must be empty, not "<missing>".
  TestBoard noLog;
  noLog.setFile(12, "NETMAIL.ANS");
  EXPECT_EQ(noLog.run(), 0);
  EXPECT_EQ(noLog.read("NETMAIL.ANS"), "");
}

// A file that could not be written in full is named on row 7 and the
// run ends with 1, while the other files are finished.
TEST(RunDriverTest, AFileNotWrittenInFullEndsTheRunWithOne) {
  // /dev/full opens normally and refuses every write for want of space, which gives a write
  // failure without an open failure. Only the latter stops a run.
  struct stat full;
  if (stat("/dev/full", &full) != 0) GTEST_SKIP() << "no /dev/full";
  TestBoard board;
  board.write("CALLERS.LOG", kSmallLog);
  board.setFile(2, "CALLERS.LOG");
  board.set(3, "/dev/full");
  board.setFile(8, "STATS.TXT");
  EXPECT_EQ(board.run(), 1);
  ScreenConsole expected;
  showWriteFailure(expected, "/dev/full");
  EXPECT_EQ(board.screen().rowText(7), expected.screen().rowText(7));
  // The closing bytes of the bulletin show that it was written to its end after the uploads file
  // had failed.
  EXPECT_TRUE(board.read("STATS.TXT").ends_with(cp437("╝\x10")));
}

// kestrel copied beside stand-ins for its companions, which record the
// argument they were given.
class CompanionTest : public ::testing::Test {
 protected:
  // The stubs are shell scripts that append their name and first argument to started.txt in their
  // own directory. Appending keeps the order in which they were started, and the angle brackets
  // show where the argument begins and ends. The copies need chmod before they can be run.
  void SetUp() override {
    writeFile(dir.file("kestrel"), readFile(programPath("kestrel")));
    chmod(dir.file("kestrel").c_str(), 0755);
    for (const char* name : {"kesfresh", "kesrecnt"}) {
      writeFile(dir.file(name), std::string("#!/bin/sh\nprintf '%s <%s>\\n' ") + name +
                                    " \"$1\" >> \"$(dirname \"$0\")/started.txt\"\n");
      chmod(dir.file(name).c_str(), 0755);
    }
  }

  TempDir dir;
};

TEST_F(CompanionTest, ConfigurationPathReachesBothCompanionsUnchanged) {
  // A shell that read this name would split it at the blanks, drop the quotes or run the touch
  // commands. The two pwned files must therefore not exist after the run.
  const std::string name = "my cfg \"q\" 'x' ; $(touch pwned) `touch pwned2`.cfg";
  std::string config = "Harbour Light BBS\r\n";
  for (int n = 2; n <= 16; ++n)
    config += (n == 6 || n == 16 ? "out.txt" : "NONE") + std::string("\r\n");
  writeFile(dir.file(name), config);
  const auto result = runProgram({dir.file("kestrel"), name, "S"}, dir.path());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(readFile(dir.file("started.txt")),
            "kesfresh <" + name + ">\nkesrecnt <" + name + ">\n");
  EXPECT_EQ(readFile(dir.file("pwned")), "<missing>");
  EXPECT_EQ(readFile(dir.file("pwned2")), "<missing>");
}

TEST_F(CompanionTest, EachCompanionRunsOnlyWhenOneOfItsFormsIsSet) {
  struct Case {
    std::vector<int> setLines;
    std::string started;
  };
  const Case cases[] = {
      {{}, "<missing>"},
      {{5}, "kesfresh <k.cfg>\n"},
      {{16}, "kesrecnt <k.cfg>\n"},
      {{6, 15}, "kesfresh <k.cfg>\nkesrecnt <k.cfg>\n"},
  };
  for (const Case& c : cases) {
    std::string config = "Harbour Light BBS\r\n";
    for (int n = 2; n <= 16; ++n) {
      bool set = false;
      for (int line : c.setLines) set |= line == n;
      config += (set ? "out.txt" : "NONE") + std::string("\r\n");
    }
    writeFile(dir.file("k.cfg"), config);
    // The stubs append, so lines from the case before would otherwise be counted again. In the
    // first case there is nothing to remove, which does no harm.
    std::remove(dir.file("started.txt").c_str());
    const auto result = runProgram({dir.file("kestrel"), "k.cfg", "x"}, dir.path());
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(readFile(dir.file("started.txt")), c.started);
  }
}

// A resume marker that cannot be stored costs the next run its place in
// the log, but this run's bulletins are complete: the message, the
// companions still started, and exit code 1.
TEST_F(CompanionTest, AMarkerThatCannotBeStoredEndsWithOne) {
  writeFile(dir.file("CALLERS.LOG"), kSmallLog);
  std::string config = "Harbour Light BBS\r\nCALLERS.LOG\r\n";
  for (int n = 3; n <= 16; ++n)
    config += (n == 10 ? "dl.txt" : n == 16 ? "out.txt" : "NONE") + std::string("\r\n");
  writeFile(dir.file("k.cfg"), config);
  // A directory under the tally's name makes opening it for output fail with EISDIR, whatever
  // rights the user running the test has.
  mkdir(dir.file("kestrel.dat").c_str(), 0755);
  const auto result = runProgram({dir.file("kestrel"), "k.cfg", "x"}, dir.path());
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("Error Opening kestrel.dat file for Output ...... Aborting!\n" +
                               systemErrorText(EISDIR) + "\n"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(readFile(dir.file("started.txt")), "kesrecnt <k.cfg>\n");
}

// The real program on a terminal: the start-up screen in its colours and
// the caller numbers on row 13.
TEST(RunDriverTerminalTest, ScreenOfARunOnATerminal) {
  TempDir dir;
  // The second caller has a shorter number than the first, which matters for the row checked
  // below.
  writeFile(dir.file("CALLERS.LOG"), kSmallLog + "CALLER # 99\r\n   X called at 1 on 01-06-93\r\n");
  std::string config = "Harbour Light BBS\r\nCALLERS.LOG\r\nUP.TXT\r\n";
  for (int n = 4; n <= 16; ++n) config += "NONE\r\n";
  writeFile(dir.file("K.CFG"), config);
  const auto run = testing::runOnTerminal({programPath("kestrel"), "K.CFG", "S"}, dir.path());
  EXPECT_EQ(run.exitCode, 0);
  expectStartUpScreen(run.screen);
  // The number is drawn over the one before without clearing it: 99 covers the first two digits of
  // 1201 and leaves 9901.
  EXPECT_EQ(run.screen.textAt(1, 13, 30), "    Processing Caller #9901   ");
  // Column 5 holds the P of "Processing" and column 23 the # sign; the digits begin at column 24.
  EXPECT_EQ(run.screen.cell(5, 13).foreground, kLightBlue);
  EXPECT_EQ(run.screen.cell(23, 13).foreground, kLightBlue);
}

// Not on a terminal: plain lines, no escape sequences.
TEST(RunDriverPlainTest, PlainOutputHasOneLinePerMessage) {
  TempDir dir;
  writeFile(dir.file("CALLERS.LOG"), kSmallLog);
  std::string config = "Harbour Light BBS\r\nCALLERS.LOG\r\n";
  for (int n = 3; n <= 16; ++n) config += "NONE\r\n";
  writeFile(dir.file("K.CFG"), config);
  const auto result = runProgram({programPath("kestrel"), "K.CFG", "S"}, dir.path());
  EXPECT_EQ(result.exitCode, 0);
  // The whole output is compared, so an escape sequence, a padding blank or an extra line would
  // fail the test. The blank that follows the version on a terminal is absent here.
  EXPECT_EQ(result.output,
            "Orv Software Presents!\n"
            "KESTREL, Bulletin Creator for Spitfire BBS's\n" +
                std::string(44, '-') +
                "\n"
                "Version 2.10\n"
                "Processing Caller #1201\n");
}

}  // namespace
}  // namespace kestrel
