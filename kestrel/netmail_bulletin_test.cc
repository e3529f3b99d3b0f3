/*
 * Checks the net-mail bulletin on two levels. The WriteNetMailBulletin tests call the writer
 * directly through NetMailRun, which supplies a temporary directory, a recording console and two
 * output files, and publishes the files before they are read back. The KestrelNetMail tests start
 * the kestrel program on a configuration file and read what it leaves in its directory. Expected
 * files are built from a Shown value by the same text function the writer uses, so what is tested
 * here is which log lines are kept, not the layout.
 */
#include "kestrel/netmail_bulletin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "bulletins/netmail_text.h"
#include "console/screen_model.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// 25 characters wide: the name has 22, with two blanks before it and one after. The tests set it
// directly as the already centred name.
const std::string kCentredBbsName = "  Quenlow's Lanterns BBS ";

std::string blanks(size_t n) { return std::string(n, ' '); }

// What the bulletin shows: the date before it is centred, and the five
// figure lines as the log wrote them.
struct Shown {
  std::string bbsName = kCentredBbsName;
  std::string date;
  std::string imported, routed, rejected, passedOn, total;
};

// The bulletin files as a caller receives them: the bulletin text (whose
// bytes are held against expected files in bulletins/) of what the
// capture must have kept, with the DOS line ends.
std::string expectedForm(BulletinForm form, const Shown& s) {
  // Filled by position, so the order here has to follow the members of NetMailFigures.
  const NetMailFigures figures{s.date, s.imported, s.routed, s.rejected, s.passedOn, s.total};
  return testing::crlf(netMailBulletinText(form, figures, s.bbsName));
}
std::string expectedPlain(const Shown& s) { return expectedForm(BulletinForm::kPlain, s); }
std::string expectedAnsi(const Shown& s) { return expectedForm(BulletinForm::kAnsi, s); }

// A screen that also keeps what the net-mail phase shows before it clears
// its rows again: every progress figure, and row 13 before each clearing.
class RecordingConsole : public ScreenConsole {
 public:
  // Keeps a copy and still passes the text on, so that the screen model shows the number too.
  void writeProgress(std::string_view text) override {
    progress.emplace_back(text);
    ScreenConsole::writeProgress(text);
  }
  // The row is copied before the base class clears it; afterwards its text would be gone.
  void clearToEndOfRow() override {
    if (screen().cursorRow() == 13) row13BeforeClearing.push_back(screen().rowText(13));
    ScreenConsole::clearToEndOfRow();
  }
  std::vector<std::string> progress;
  std::vector<std::string> row13BeforeClearing;
};

// dir is declared first and so is destroyed last, after the output files that were opened in it.
struct NetMailRun {
  TempDir dir;
  RecordingConsole console;
  RunConfiguration configuration;
  BulletinPair netMail;

  // The writer opens only the log; the bulletin files are the driver's,
  // so lines 12 and 13 hold the texts that the message shows.
  explicit NetMailRun(bool plainOn = true, bool ansiOn = true) {
    configuration.centredBbsName = kCentredBbsName;
    logPath() = dir.file("cnact.log");
    configuration.lines.value(ConfigLine::kNetMailAnsi) = ansiOn ? "WELCOME4.CLR" : "NONE";
    configuration.lines.value(ConfigLine::kNetMailPlain) = plainOn ? "WELCOME4.BBS" : "NONE";
    // The ANSI file comes first here, while the constructor's switches take plain first. A form
    // that is off is a null file, matching the "NONE" in its configuration line.
    netMail = BulletinPair(
        ansiOn ? OutputFile::create(dir.file("ansi"), OutputFile::Mode::kText) : nullptr,
        plainOn ? OutputFile::create(dir.file("plain"), OutputFile::Mode::kText) : nullptr);
  }
  Status run(const std::string& log) {
    writeFile(logPath(), log);
    return writeAndClose();
  }
  // The files are published whatever the writer returned, so a test can see that a failed run
  // wrote nothing into them. plain() and ansi() are meant to be read after this.
  Status writeAndClose() {
    Status status = writeNetMailBulletin(netMail, configuration, console);
    EXPECT_TRUE(publishBulletins({&netMail}).empty());
    return status;
  }
  // A reference into the configuration: the constructor sets the path through it, and a test can
  // point it at another file before the run.
  std::string& logPath() { return configuration.lines.value(ConfigLine::kNetMailLog); }
  std::string plain() const { return readFile(dir.file("plain")); }
  std::string ansi() const { return readFile(dir.file("ansi")); }
};

// The total stands before the statistics lines, which matters: a total is shown once a statistics
// line has followed it.
const std::string kRunOne =
    "-> Begun Sat 01-07-95 02:00:01\r\n"
    "   Total Messages Sent: 12\r\n"
    "   Messages Processed: 14\r\n"
    "   Messages Imported: 10\r\n"
    "   Messages rejected: 1\r\n"
    "   Messages routed elsewhere: 2\r\n"
    "   Messages passed on: 1\r\n"
    "-> Ended Sat 01-07-95 02:03:00\r\n";

// The date is all that follows "-> Begun", its leading blank included. The figure lines are kept
// whole with their indentation, without the line end.
Shown runOneShown() {
  Shown s;
  s.date = " Sat 01-07-95 02:00:01";
  s.imported = "   Messages Imported: 10";
  s.routed = "   Messages routed elsewhere: 2";
  s.rejected = "   Messages rejected: 1";
  s.passedOn = "   Messages passed on: 1";
  s.total = "   Total Messages Sent: 12";
  return s;
}

struct LogCase {
  const char* name;
  std::string log;
  Shown shown;
};

std::vector<LogCase> logCases() {
  std::vector<LogCase> cases;
  cases.push_back({"empty log", "", Shown{}});
  cases.push_back({"one run with statistics", kRunOne, runOneShown()});
  {
    // The second run brings a new date, total and imported line. It has no routed, rejected or
    // passed-on line, so those three stay as the first run left them.
    Shown s = runOneShown();
    s.date = " Sun 01-08-95 02:00:01";
    s.imported = "Messages Imported: 3";
    s.total = " Total Messages Sent: 4";
    cases.push_back({"latest run of two, LF line ends",
                     kRunOne + "-> Begun Sun 01-08-95 02:00:01\n Total Messages Sent: 4\n"
                               "Messages Imported: 3\n",
                     s});
  }
  // The second run has a start and a total but no statistics line, so neither its date nor its
  // total of 0 replaces the first run's.
  cases.push_back({"last run began without statistics",
                   kRunOne + "-> Begun Sun 01-08-95 02:00:01\r\n   Total Messages Sent: 0\r\n",
                   runOneShown()});
  cases.push_back({"a total after the last statistics line is not shown",
                   kRunOne + "   Total Messages Sent: 99\r\n", runOneShown()});
  {
    // Without a start line or a total before it, the statistics line is shown beside an empty date
    // and an empty total.
    Shown s;
    s.rejected = "Messages rejected: 2";
    cases.push_back({"statistics before any run-start line", "Messages rejected: 2\r\n", s});
  }
  {
    // The 20 characters include the leading blank. The "Messages passed on" line is needed here
    // and in the next two cases, because a date is shown only once a statistics line follows it.
    Shown s;
    s.date = " 20 characters dates";
    s.passedOn = "Messages passed on";
    cases.push_back(
        {"date of 20 characters", "-> Begun 20 characters dates\r\nMessages passed on\r\n", s});
  }
  {
    Shown s;
    s.date = " 21 characters dates.";
    s.passedOn = "Messages passed on";
    cases.push_back(
        {"date of 21 characters", "-> Begun 21 characters dates.\r\nMessages passed on\r\n", s});
  }
  {
    Shown s;
    // 43 characters with the leading blank, one more than 42.
    s.date = " a run date that is longer than forty-two c";
    s.passedOn = "Messages passed on";
    cases.push_back(
        {"date over 42 characters",
         "-> Begun a run date that is longer than forty-two c\r\nMessages passed on\r\n", s});
  }
  // The second line is a proper run start, but none of the lines after it matches as statistics,
  // so even its date stays unshown.
  cases.push_back(
      {"letter case must match",
       "-> begun Sat 01-07-95\r\n-> Begun Sat 01-07-95\r\n total messages sent 1\r\n"
       "messages Imported 1\r\nMessages imported 1\r\nMessages Rejected 1\r\n"
       "Messages Routed elsewhere 1\r\nMessages Passed on 1\r\nMessages processed 1\r\n",
       Shown{}});
  {
    // The added line replaces the passed-on figure of 1 with 4, although no line end closes it.
    Shown s = runOneShown();
    s.passedOn = "   Messages passed on: 4";
    cases.push_back({"last line without a line end", kRunOne + "   Messages passed on: 4", s});
  }
  {
    // The second line is a run start and a statistics line at once. Its start must be taken before
    // its statistics count, or the date shown would be empty; the total comes from the line
    // before.
    Shown s;
    s.date = " 01-09-95 Messages Processed 5";
    s.total = " Total Messages Sent 7";
    cases.push_back({"one line of several kinds gives its own date",
                     " Total Messages Sent 7\r\n-> Begun 01-09-95 Messages Processed 5\r\n", s});
  }
  {
    // The 255 x's fill one read exactly, so the figure text begins the next part and is kept
    // without them.
    Shown s;
    s.imported = "Messages Imported: 9";
    cases.push_back({"a long line is read in parts of 255 characters",
                     std::string(255, 'x') + "Messages Imported: 9\r\n", s});
  }
  {
    Shown s;
    s.imported = "Messages Imported: \x81\xE1";
    cases.push_back({"code page 437 bytes pass through", "Messages Imported: \x81\xE1\r\n", s});
  }
  {
    // The length is given because the string would otherwise end at the zero byte: 20 characters,
    // the zero, 17 more and the two of the line end make 40. The start text behind the zero is not
    // seen, so the date stays empty.
    Shown s;
    s.imported = "Messages Imported: 5";
    cases.push_back({"a zero byte ends the line's text",
                     std::string("Messages Imported: 5\0-> Begun 12-02-95\r\n", 40), s});
  }
  return cases;
}

TEST(WriteNetMailBulletin, BothFormsAreExactForEachLog) {
  for (const LogCase& c : logCases()) {
    // A new run for each log, so no file or screen is carried over from the case before.
    NetMailRun run;
    ASSERT_TRUE(run.run(c.log).isOk()) << c.name;
    EXPECT_EQ(run.plain(), expectedPlain(c.shown)) << c.name;
    EXPECT_EQ(run.ansi(), expectedAnsi(c.shown)) << c.name;
  }
}

// Pads to the 80 columns of a screen row. The text must not be longer than that, as the
// subtraction is unsigned.
std::string row(const std::string& text) { return text + blanks(80 - text.size()); }

TEST(WriteNetMailBulletin, ShowsEachLineNumberThenTheCreatingMessage) {
  NetMailRun run;
  ASSERT_TRUE(run.run("one\r\ntwo\r\nthree").isOk());
  // The last line has no line end and is counted all the same.
  EXPECT_EQ(run.console.progress, (std::vector<std::string>{"    1", "    2", "    3"}));
  ASSERT_FALSE(run.console.row13BeforeClearing.empty());
  // The last clearing of row 13 is the one that makes room for the creating message, so it shows
  // the row as reading left it: the number was replaced in place and the path still stands behind
  // it.
  EXPECT_EQ(run.console.row13BeforeClearing.back(),
            row("    Reading Line #    3 of " + run.logPath()));
  const ScreenModel& screen = run.console.screen();
  EXPECT_EQ(screen.rowText(13), row("Creating Net-Mail Files WELCOME4.BBS and "
                                    "WELCOME4.CLR..."));
  EXPECT_EQ(screen.rowText(14), blanks(80));
}

TEST(WriteNetMailBulletin, AnEmptyLogLeavesTheFirstProgressMessage) {
  NetMailRun run;
  ASSERT_TRUE(run.run("").isOk());
  EXPECT_TRUE(run.console.progress.empty());
  ASSERT_FALSE(run.console.row13BeforeClearing.empty());
  // The number 1 is shown before the first read, so it stands there even though no line came. The
  // first 27 characters end just before the path, which differs from run to run.
  EXPECT_EQ(run.console.row13BeforeClearing.back().substr(0, 27), "    Reading Line #    1 of ");
}

TEST(WriteNetMailBulletin, TheLineNumberGoesOnPastSixteenBits) {
  NetMailRun run;
  // 40000 lies above 32767, the top of a signed 16-bit count. Empty lines carry no figures, so the
  // bulletin is the same as for an empty log.
  ASSERT_TRUE(run.run(std::string(40000, '\n')).isOk());
  ASSERT_FALSE(run.console.progress.empty());
  EXPECT_EQ(run.console.progress.back(), "40000");
  EXPECT_EQ(run.plain(), expectedPlain(Shown{}));
}

TEST(WriteNetMailBulletin, OnlyTheAnsiFormWhenLineThirteenIsNone) {
  NetMailRun run(/*plainOn=*/false, /*ansiOn=*/true);
  ASSERT_TRUE(run.run(kRunOne).isOk());
  // The message prints the configured values as they are, so the form that is off appears as NONE.
  EXPECT_EQ(run.console.screen().rowText(13),
            row("Creating Net-Mail Files NONE and WELCOME4.CLR..."));
  EXPECT_EQ(run.ansi(), expectedAnsi(runOneShown()));
  // readFile returns this text when there is no file: the plain form was never created.
  EXPECT_EQ(run.plain(), "<missing>");
}

TEST(WriteNetMailBulletin, AMissingLogIsAnInputOpenFailureAndWritesNothing) {
  NetMailRun run;
  run.logPath() = run.dir.file("no-such.log");
  const Status status = run.writeAndClose();
  ASSERT_FALSE(status.isOk());
  EXPECT_EQ(status.path(), run.logPath());
  EXPECT_EQ(status.direction(), Direction::kInput);
  // The files exist because they were created before the writer ran, and they are empty because it
  // returned before writing. Row 13 is blank for the same reason: the log is opened before the
  // first status is shown.
  EXPECT_EQ(run.plain(), "");
  EXPECT_EQ(run.ansi(), "");
  EXPECT_EQ(run.console.screen().rowText(13), blanks(80));
}

// kestrel itself, on a configuration that leaves only the net-mail bulletin.
struct NetMailOnlyBoard {
  TempDir dir;

  // Builds the 16 lines of a configuration: the board's name, then NONE for each line but 11, the
  // log, 12, the ANSI form, and 13, the plain form.
  testing::RunResult run(const std::string& logLine) {
    std::string config = "Quenlow's Lanterns BBS\r\n";
    for (int line = 2; line <= 16; ++line) {
      const char* value = line == 11   ? logLine.c_str()
                          : line == 12 ? "WELCOME4.CLR"
                          : line == 13 ? "WELCOME4.BBS"
                                       : "NONE";
      config += std::string(value) + "\r\n";
    }
    writeFile(dir.file("KESTREL.CFG"), config);
    return testing::runProgram({testing::programPath("kestrel"), "KESTREL.CFG", "N"}, dir.path());
  }
};

// With no log there is nothing to write from, but the run still completes, so the opened files are
// put in place empty.
TEST(KestrelNetMail, LineElevenNoneLeavesTheFilesCreatedAndEmpty) {
  NetMailOnlyBoard board;
  const testing::RunResult result = board.run("NONE");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(readFile(board.dir.file("WELCOME4.BBS")), "");
  EXPECT_EQ(readFile(board.dir.file("WELCOME4.CLR")), "");
}

// Unlike NetMailRun, which publishes after a failure too, the program leaves neither file behind
// when the run stops.
TEST(KestrelNetMail, AMissingLogStopsWithTheInputOpenFailure) {
  NetMailOnlyBoard board;
  const testing::RunResult result = board.run("CNACT.LOG");
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_NE(result.output.find("Error Opening CNACT.LOG file for Input ...... Aborting!"),
            std::string::npos)
      << result.output;
  // Both were opened; the run stopped, neither is put in place.
  EXPECT_EQ(readFile(board.dir.file("WELCOME4.BBS")), "<missing>");
  EXPECT_EQ(readFile(board.dir.file("WELCOME4.CLR")), "<missing>");
}

TEST(KestrelNetMail, ALogFillsBothForms) {
  NetMailOnlyBoard board;
  writeFile(board.dir.file("CNACT.LOG"), kRunOne);
  const testing::RunResult result = board.run("CNACT.LOG");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("Creating Net-Mail Files WELCOME4.BBS and WELCOME4.CLR..."),
            std::string::npos)
      << result.output;
  EXPECT_EQ(readFile(board.dir.file("WELCOME4.BBS")), expectedPlain(runOneShown()));
  EXPECT_EQ(readFile(board.dir.file("WELCOME4.CLR")), expectedAnsi(runOneShown()));
}

TEST(KestrelNetMail, TheSampleBoardShowsItsLastSuccessfulTransfer) {
  TempDir dir;
  namespace fs = std::filesystem;
  // The program works on copies in the temporary directory, so the examples in the source tree
  // stay unchanged.
  for (const char* name : {"KESTREL.CFG", "CALLERS.LOG", "CNACT.LOG", "SFUSERS.DAT"}) {
    fs::copy_file(std::string(KESTREL_SOURCE_DIR) + "/examples/" + name, dir.file(name));
  }
  // The two bulletins read back below lie in this directory.
  fs::create_directory(dir.file("bulletins"));
  const testing::RunResult result =
      testing::runProgram({testing::programPath("kestrel"), "KESTREL.CFG", "S"}, dir.path());
  EXPECT_EQ(result.exitCode, 0) << result.output;
  // The last run moved nothing; the one before did, and its total line
  // came after its statistics, so the total shown is the first run's.
  Shown s;
  // 17 characters of name with four blanks on each side, 25 in all.
  s.bbsName = "    Harbour Light BBS    ";
  s.date = " Mon 01-04-93 03:00:02";
  s.imported = "    9 Messages Imported";
  s.routed = "    2 Messages routed elsewhere";
  s.rejected = "    1 Messages rejected";
  s.passedOn = "    0 Messages passed on";
  s.total = "   22 Total Messages Sent";
  EXPECT_EQ(readFile(dir.file("bulletins/NETMAIL.TXT")), expectedPlain(s));
  EXPECT_EQ(readFile(dir.file("bulletins/NETMAIL.ANS")), expectedAnsi(s));
}

}  // namespace
}  // namespace kestrel
