// The messages that tell the operator what went wrong and where, off a
// terminal, as a log or cron mail shows them: each slip with its message
// and exit code, run through the built programs.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "testing/program_streams.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::programPath;
using testing::readFile;
using testing::runProgramStreams;
using testing::TempDir;
using testing::writeFile;

// A 16-line configuration: every line NONE but those given.
std::string configuration(const std::vector<std::pair<int, std::string>>& lines, int count = 16) {
  // All 16 values are filled whatever count is, because lines may name a line past the point where
  // a short file ends. The caller must keep each number within 1 to 16 and count at or below 16,
  // since neither is checked before it indexes the vector.
  std::vector<std::string> values(16, "NONE");
  values[0] = "Harbour Light BBS";
  for (const auto& [number, value] : lines) values[static_cast<size_t>(number - 1)] = value;
  std::string text;
  for (int n = 0; n < count; ++n) text += values[static_cast<size_t>(n)] + "\r\n";
  return text;
}

// The expected reason is built from the error number instead of being typed into each row, so the
// rows hold no fixed wording for it.
const std::string kNoFile = systemErrorText(ENOENT);

// One row is one program run in a directory of its own. The two expected texts are looked for as
// substrings, so a row need not give everything a stream holds.
struct Case {
  const char* what;
  // The first element is the bare program name; the loop turns it into the path of the built
  // program before the run.
  std::vector<std::string> commandLine;  // the program, then its arguments
  std::string configurationText;         // written as KESTREL.CFG when not empty
  std::vector<std::string> environment;
  int exitCode;
  std::string standardError;   // found in standard error
  std::string standardOutput;  // found in standard output
};

TEST(OperatorMessages, EachSlipSaysWhatAndWhereWithItsExitCode) {
  // Blanks count in these texts. In the first row the configured name ends in a blank, so two
  // blanks stand before "file": one from the name, one from the message. The quoted path on the
  // line below makes that trailing blank visible.
  const Case cases[] = {
      {"a caller log with a trailing blank names program, line and the quoted path",
       {"kestrel", "KESTREL.CFG", "S"},
       configuration({{2, "CALLERS.LOG "}}),
       {},
       1,
       "Error Opening CALLERS.LOG  file for Input ...... Aborting!\n" + kNoFile +
           "\nkestrel: line 2 (caller log) \"CALLERS.LOG \": " + kNoFile + "\n",
       ""},
      {"a wrong command line says where help is",
       {"kestrel", "KESTREL.CFG"},
       "",
       {},
       1,
       "Command Line Incorrect! ....ABORTING....\nExample: KESTREL KESTREL.CFG S\n"
       "Try 'kestrel --help'\n",
       ""},
      {"a mistyped option is an unknown option, not a configuration",
       {"kestrel", "--chek", "KESTREL.CFG"},
       configuration({}),
       {},
       1,
       "kestrel: unknown option '--chek'\nTry 'kestrel --help'\n",
       ""},
      {"kesrecnt without its argument opens nothing",
       {"kesrecnt"},
       "",
       {},
       1,
       "Configuration File Name Not Specified ...... Aborting!\nTry 'kesrecnt --help'\n",
       ""},
      {"kesfresh without its argument opens nothing",
       {"kesfresh"},
       "",
       {},
       1,
       "Configuration File Name Not Specified ...... Aborting!\nTry 'kesfresh --help'\n",
       ""},
      {"kesrecnt's user file names its line",
       {"kesrecnt", "KESTREL.CFG"},
       configuration({{14, "USERS.DAT"}, {16, "LAST.TXT"}}),
       {},
       1,
       "kesrecnt: line 14 (user file) \"USERS.DAT\": " + kNoFile + "\n",
       ""},
      {"kesview gives the reason",
       {"kesview", "nonexist.ANS"},
       "",
       {},
       1,
       "kesview: cannot read the bulletin file nonexist.ANS\nkesview: \"nonexist.ANS\": " +
           kNoFile + "\n",
       ""},
      {"kesview without a file says so",
       {"kesview"},
       "",
       {},
       1,
       "usage: kesview [--html] FILE\nkesview: no bulletin file named\nTry 'kesview --help'\n",
       ""},
      {"kesorder gives the reason",
       {"kesorder", "nothere.dat"},
       "",
       {},
       1,
       "Unable to access file nothere.dat........terminating\n" + kNoFile + "\n",
       ""},
      {"kesorder names the program and the quoted file under the reason, as the others do",
       {"kesorder", "no tally.dat"},
       "",
       {},
       1,
       "Unable to access file no tally.dat........terminating\n" + kNoFile +
           "\nkesorder: \"no tally.dat\": " + kNoFile + "\n",
       ""},
      {"kesorder without a tally says so",
       {"kesorder"},
       "",
       {},
       1,
       "Usage: kesorder TALLYFILE\nkesorder: no tally file named\nTry 'kesorder --help'\n",
       ""},
      {"kessetup refuses an unknown option rather than write a file of its name",
       {"kessetup", "--x"},
       "",
       {},
       1,
       "kessetup: unknown option '--x'\nTry 'kessetup --help'\n",
       ""},
      {"a drive variable that names no directory is one problem",
       {"kestrel", "--check", "KESTREL.CFG"},
       configuration({{2, "C:\\SF\\CALLERS.LOG"}, {3, "C:\\SF\\UP.ANS"}, {4, "C:\\SF\\UP.TXT"}}),
       {"KESTREL_DRIVE_C=/nonexistent/drive_c"},
       1,
       "",
       "PROBLEM Drive C: is KESTREL_DRIVE_C=/nonexistent/drive_c, which names no directory\n"},
      {"a run on such a drive says so under its one failure",
       {"kestrel", "KESTREL.CFG", "S"},
       configuration({{2, "C:\\SF\\CALLERS.LOG"}}),
       {"KESTREL_DRIVE_C=/nonexistent/drive_c"},
       1,
       "kestrel: line 2 (caller log) \"C:\\SF\\CALLERS.LOG\": Drive C: is "
       "KESTREL_DRIVE_C=/nonexistent/drive_c, which names no directory\n",
       ""},
  };
  for (const Case& c : cases) {
    // A new directory for each row keeps the KESTREL.CFG of one row from being found by the next,
    // which may expect none.
    TempDir dir;
    if (!c.configurationText.empty()) writeFile(dir.file("KESTREL.CFG"), c.configurationText);
    // The row is const, so the program path goes into a copy.
    std::vector<std::string> argv = c.commandLine;
    argv[0] = programPath(argv[0]);
    const auto run = runProgramStreams(argv, dir.path(), c.environment);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.what;
    // A row with an empty expected text passes here whatever the stream holds, because find gives
    // 0 for an empty string, not npos. The same goes for standard output below.
    EXPECT_NE(run.standardError.find(c.standardError), std::string::npos) << c.what << ":\n"
                                                                          << run.standardError;
    EXPECT_NE(run.standardOutput.find(c.standardOutput), std::string::npos) << c.what << ":\n"
                                                                            << run.standardOutput;
  }
}

// What the two configuration slips leave: the mark is not part of the
// BBS name, and --check names both slips.
TEST(OperatorMessages, AByteOrderMarkIsDroppedAndAShortFileIsCounted) {
  TempDir dir;
  // The three bytes of the mark stand directly before "Harbour Light BBS", so a reader that kept
  // them would carry them into the name.
  writeFile(dir.file("KESTREL.CFG"),
            "\xEF\xBB\xBF" + configuration({{14, "USERS.DAT"}, {16, "LAST.TXT"}}));
  // The user file has to exist, though it may be empty: a missing one ends kesrecnt with exit code
  // 1, as a row of the table above expects.
  writeFile(dir.file("USERS.DAT"), "");
  const auto run = runProgramStreams({programPath("kesrecnt"), "KESTREL.CFG"}, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.standardError;
  const std::string bulletin = readFile(dir.file("LAST.TXT"));
  EXPECT_NE(bulletin.find("Harbour Light BBS"), std::string::npos);
  // The name alone would be found even with the mark in front of it, so the mark needs this search
  // of its own, over the whole bulletin.
  EXPECT_EQ(bulletin.find("\xEF\xBB\xBF"), std::string::npos);

  // Both slips are in one file: the mark in front, and 15 lines where 16 are wanted, so one report
  // has to name the two of them.
  writeFile(dir.file("SHORT.CFG"), "\xEF\xBB\xBF" + configuration({}, 15));
  const auto check =
      runProgramStreams({programPath("kestrel"), "--check", "SHORT.CFG"}, dir.path());
  EXPECT_NE(check.standardOutput.find(
                "The configuration begins with a UTF-8 byte-order mark: dropped, not part of "
                "line 1\n"),
            std::string::npos)
      << check.standardOutput;
  EXPECT_NE(
      check.standardOutput.find("WARNING the configuration has 15 of 16 lines: line 16 is empty\n"),
      std::string::npos)
      << check.standardOutput;
  EXPECT_NE(check.standardOutput.find(" 1  BBS name                          Harbour Light BBS\n"),
            std::string::npos)
      << check.standardOutput;
}

// Every path on a drive mapped to no directory is one problem, not one
// missing file per line.
TEST(OperatorMessages, ADriveThatNamesNoDirectoryIsOneProblem) {
  TempDir dir;
  // Three lines share the one bad drive, so a report made line by line would show three problems
  // where one is expected.
  writeFile(
      dir.file("KESTREL.CFG"),
      configuration({{2, "C:\\SF\\CALLERS.LOG"}, {3, "C:\\SF\\UP.ANS"}, {4, "C:\\SF\\UP.TXT"}}));
  const auto check = runProgramStreams({programPath("kestrel"), "--check", "KESTREL.CFG"},
                                       dir.path(), {"KESTREL_DRIVE_C=/nonexistent/drive_c"});
  EXPECT_EQ(check.exitCode, 1);
  const std::string& report = check.standardOutput;
  size_t problems = 0;
  // The table's search only proves that the text occurs at least once, so the occurrences are
  // counted here. Each search starts one character past the last hit; starting at the hit itself
  // would find it again without end.
  for (size_t at = report.find("PROBLEM"); at != std::string::npos;
       at = report.find("PROBLEM", at + 1))
    ++problems;
  EXPECT_EQ(problems, 1u) << report;
  // The summary must agree with the count above: the full stop after "problem" rules out a plural.
  EXPECT_NE(report.find("A run would not find every file: 1 problem.\n"), std::string::npos)
      << report;
  // The word may not occur anywhere in the report, so a file listed as missing outside a PROBLEM
  // line fails the test too.
  EXPECT_EQ(report.find("missing"), std::string::npos) << report;
}

}  // namespace
}  // namespace kestrel
