// kestrel --check on boards that are whole and on boards with each kind of
// fault a run would meet: the report, the exit code, and that the check
// writes nothing and starts nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "kestrel/run_lock.h"
#include "testing/program_streams.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::programPath;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Every entry below root, with its size, so that a check that writes
// anything (a bulletin, the tally, kesrecnt.log, the lock) is seen.
std::set<std::string> treeOf(const std::string& root) {
  // An entry reads like "kestally.dat 17" or "bulletins dir". Names are relative to root, and two
  // sets compare equal when no entry was added, removed or changed in size.
  std::set<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string size = entry.is_regular_file() ? std::to_string(entry.file_size()) : "dir";
    entries.insert(fs::relative(entry.path(), root).string() + " " + size);
  }
  return entries;
}

// A copy of the sample board with its bulletin directory: whole.
class Board {
 public:
  // Four sample files and an empty bulletins directory, which the sample's output lines name and
  // which must exist for the outputs to count as creatable. No tally is copied, so each board
  // starts as before a first run.
  Board() {
    const std::string examples = std::string(KESTREL_SOURCE_DIR) + "/examples/";
    for (const char* name : {"KESTREL.CFG", "CALLERS.LOG", "CNACT.LOG", "SFUSERS.DAT"})
      fs::copy_file(examples + name, board_.file(name));
    fs::create_directory(board_.file("bulletins"));
  }

  // Line n (from 1) of the board's configuration set to value.
  void setLine(int n, const std::string& value) {
    std::string text = readFile(board_.file("KESTREL.CFG"));
    std::vector<std::string> lines;
    size_t start = 0;
    // Cuts the text at each line end. A last line without one is kept as well: end is then npos,
    // substr takes the rest, and start moves to the end of the text.
    while (start < text.size()) {
      const size_t end = text.find('\n', start);
      lines.push_back(text.substr(start, end - start));
      start = end == std::string::npos ? text.size() : end + 1;
    }
    // at() throws for a line the file does not have. Numbers count from 1 and the vector from 0; n
    // = 0 wraps to a huge index and throws too.
    lines.at(static_cast<size_t>(n - 1)) = value;
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    writeFile(board_.file("KESTREL.CFG"), out);
  }

  testing::StreamsResult check(const std::vector<std::string>& environment = {},
                               const std::string& configuration = "KESTREL.CFG") {
    return testing::runProgramStreams({programPath("kestrel"), "--check", configuration},
                                      board_.path(), environment);
  }

  // The report prints absolute paths, and the temporary directory may itself be reached through a
  // link, so the directory is made canonical before comparing. The name is appended afterwards
  // because the file may not exist.
  std::string path(const std::string& name) const {
    return fs::canonical(board_.path()).string() + "/" + name;
  }
  std::string file(const std::string& name) const { return board_.file(name); }
  std::set<std::string> tree() const { return treeOf(board_.path()); }
  const std::string& directory() const { return board_.path(); }

 private:
  TempDir board_;
};

TEST(ConfigurationCheck, AWholeBoardPassesAndNothingIsWrittenOrStarted) {
  Board board;
  const auto before = board.tree();
  const auto result = board.check();
  EXPECT_EQ(result.exitCode, 0) << result.standardOutput;
  EXPECT_EQ(result.standardError, "");
  const std::string& report = result.standardOutput;
  EXPECT_EQ(report.find("PROBLEM"), std::string::npos) << report;
  // Each entry is a piece that must occur somewhere in the report, in no set order. Where a path
  // follows, the line and its state are matched together, so a state under the wrong line is not
  // accepted.
  const std::vector<std::string> expectedLines = {
      std::string(" 1  BBS name                          Harbour Light BBS\n"),
      " 2  caller log, read                  CALLERS.LOG\n    " + board.path("CALLERS.LOG") +
          ": exists, can be read\n",
      " 7  statistics bulletin, ANSI         bulletins/STATS.ANS\n    " +
          board.path("bulletins/STATS.ANS") + ": does not exist yet, can be created\n",
      std::string("14  user file, read                   SFUSERS.DAT\n"),
      std::string("16  last ten callers bulletin, plain  bulletins/LASTTEN.TXT\n"),
      std::string("Lock kestrel.lck: free\n"),
      "Companion kesrecnt: " + programPath("kesrecnt"),
      std::string("Collisions: none")};
  for (const std::string& expected : expectedLines) {
    EXPECT_NE(report.find(expected), std::string::npos) << expected << "\nin:\n" << report;
  }
  // Starting at size - 2 skips the report's own last line end, so rfind stops at the one before
  // the last line and the summary is compared alone.
  EXPECT_EQ(report.substr(report.rfind('\n', report.size() - 2) + 1),
            "A run would find every file.\n");
  EXPECT_EQ(board.tree(), before);

  // After a run the outputs exist: they would be replaced.
  testing::runProgramStreams({programPath("kestrel"), "KESTREL.CFG", "S"}, board.directory());
  const auto again = board.check();
  EXPECT_EQ(again.exitCode, 0) << again.standardOutput;
  EXPECT_NE(
      again.standardOutput.find(board.path("bulletins/STATS.ANS") + ": exists, can be replaced"),
      std::string::npos)
      << again.standardOutput;
}

// Each fault a run would meet, alone on an otherwise whole board.
TEST(ConfigurationCheck, EachMissingOrCollidingPathIsAProblem) {
  // spoil puts one fault into a fresh board and expected gives the report text for it. expected is
  // a function because some messages hold the path of a board that does not exist until the loop
  // runs.
  struct Case {
    const char* name;
    std::function<void(Board&)> spoil;
    std::function<std::string(const Board&)> expected;
    // The exact count is matched, so a fault that is reported twice fails as well as one that is
    // missed.
    const char* summary = "A run would not find every file: 1 problem.\n";
  };
  const Case cases[] = {
      {"missing caller log", [](Board& c) { fs::remove(c.file("CALLERS.LOG")); },
       [](const Board& c) {
         return "    PROBLEM " + c.path("CALLERS.LOG") + ": missing: No such file or directory\n";
       }},
      {"user file is a directory",
       [](Board& c) {
         fs::remove(c.file("SFUSERS.DAT"));
         fs::create_directory(c.file("SFUSERS.DAT"));
       },
       [](const Board& c) {
         return "    PROBLEM " + c.path("SFUSERS.DAT") + ": not a regular file\n";
       }},
      {"missing bulletin directory", [](Board& c) { c.setLine(9, "gone/DL.ANS"); },
       [](const Board& c) {
         return "    PROBLEM " + c.path("gone/DL.ANS") + ": its directory gone does not exist\n";
       }},
      {"output is a directory", [](Board& c) { c.setLine(12, "bulletins"); },
       [](const Board& c) { return "    PROBLEM " + c.path("bulletins") + ": is a directory\n"; }},
      {"empty output line", [](Board& c) { c.setLine(13, ""); },
       [](const Board&) { return std::string("    PROBLEM empty path, names no file\n"); }},
      {"output over an input", [](Board& c) { c.setLine(7, "CALLERS.LOG"); },
       [](const Board&) {
         return std::string("PROBLEM line 7: Same file as configuration line 2\n");
       }},
      {"output over the configuration", [](Board& c) { c.setLine(16, "./KESTREL.CFG"); },
       [](const Board&) {
         // The leading ./ makes the spelling differ from the KESTREL.CFG given on the command
         // line, so a match by plain text would miss it.
         return std::string("PROBLEM line 16: Same file as the configuration file\n");
       }},
      {"two outputs in one file", [](Board& c) { c.setLine(4, "bulletins/UPLOADS.ANS"); },
       [](const Board&) {
         return std::string(
             "PROBLEM line 3: Same file as configuration line 4\n"
             "PROBLEM line 4: Same file as configuration line 3\n");
       },
       "A run would not find every file: 2 problems.\n"},
      {"output over the tally",
       [](Board& c) {
         writeFile(c.file("kestally.dat"), std::string(17, 'x'));
         c.setLine(9, "kestally.dat");
       },
       [](const Board&) {
         return std::string("PROBLEM line 9: Same file as the download tally kestally.dat\n");
       }},
      {"output over a kept file not made yet", [](Board& c) { c.setLine(15, "./kesrecnt.log"); },
       [](const Board&) {
         // No kesrecnt.log exists, so the match cannot rest on the identity of an existing file;
         // it must come from the name, with ./ set aside.
         return std::string("PROBLEM line 15: Same file as the last callers log kesrecnt.log\n");
       }},
      {"bulletin directory that anybody may write",
       [](Board& c) {
         fs::create_directory(c.file("open"));
         // Permissions are set after the directory is made, because the umask narrows the mode at
         // creation.
         fs::permissions(c.file("open"), fs::perms::all);
         c.setLine(9, "open/DL.ANS");
       },
       [](const Board& c) {
         return "    PROBLEM " + c.path("open/DL.ANS") + ": Directory " + c.path("open") +
                " may be written by anyone: not used\n";
       }},
      {"text after a Ctrl-Z in the caller log",
       [](Board& c) {
         // "Log opened on 01-04-93" is 22 bytes and its line end 2, so the Ctrl-Z sits at byte 24
         // counted from 0, with 12 bytes after it. The literal is split after \x1a because the C
         // and A of CALLER are hexadecimal digits and would be read as part of the escape.
         writeFile(c.file("CALLERS.LOG"),
                   "Log opened on 01-04-93\r\n\x1a"
                   "CALLER # 9\r\n");
       },
       [](const Board&) {
         return std::string(
             "    PROBLEM CALLERS.LOG: a Ctrl-Z at byte 24 ends its text; 12 bytes after it are "
             "not read\n");
       }},
      {"kept files of another board's log",
       [](Board& c) {
         writeFile(c.file("kestrel.pos"), "KESPOS2 10 10 0 0 1 2\r\nOTHER.LOG\r\nOTHER.LOG\r\n");
       },
       [](const Board&) {
         return std::string(
             "    PROBLEM The kept files here belong to the caller log OTHER.LOG, not to "
             "CALLERS.LOG: give each board a directory of its own, or delete kestrel.pos to move "
             "this one to that log on purpose\n");
       }},
      {"unmapped DOS path", [](Board& c) { c.setLine(2, "C:\\SF\\CALLERS.LOG"); },
       [](const Board&) {
         return std::string("    PROBLEM drive C: is not mapped (KESTREL_DRIVE_C is not set)\n");
       }},
  };
  for (const Case& c : cases) {
    // A new board per case keeps one fault from adding to the count of the next.
    Board board;
    c.spoil(board);
    const auto before = board.tree();
    const auto result = board.check();
    const std::string expected = c.expected(board);
    EXPECT_EQ(result.exitCode, 1) << c.name;
    EXPECT_NE(result.standardOutput.find(expected), std::string::npos)
        << c.name << ": " << expected << "\nin:\n"
        << result.standardOutput;
    EXPECT_NE(result.standardOutput.find(c.summary), std::string::npos) << c.name << "\n"
                                                                        << result.standardOutput;
    EXPECT_EQ(board.tree(), before) << c.name;
  }
}

// A board under a DOS emulator: the configuration names C:\ paths in
// capitals for files the host wrote in lower case.
TEST(ConfigurationCheck, MappedDosPathsShowWhereTheyResolve) {
  Board board;
  // Lower case on the host and capitals in the configuration: the drive map has to match them
  // without regard to case. The report shows the value as written and beneath it the file as it is
  // really named.
  fs::rename(board.file("CALLERS.LOG"), board.file("callers.log"));
  board.setLine(2, "C:\\CALLERS.LOG");
  board.setLine(3, "C:\\BULLETINS\\NEW.ANS");
  const auto result = board.check({"KESTREL_DRIVE_C=" + board.directory()});
  EXPECT_EQ(result.exitCode, 0) << result.standardOutput;
  EXPECT_NE(result.standardOutput.find("C:\\CALLERS.LOG\n    " + board.path("callers.log") +
                                       ": exists, can be read\n"),
            std::string::npos)
      << result.standardOutput;
  EXPECT_NE(result.standardOutput.find(board.path("bulletins/NEW.ANS") + ": does not exist yet"),
            std::string::npos)
      << result.standardOutput;
}

TEST(ConfigurationCheck, ACaseTwinUnderTheDriveMapIsAProblem) {
  Board board;
  fs::rename(board.file("CALLERS.LOG"), board.file("callers.log"));
  // Beside callers.log this makes two candidates for CALLERS.LOG, which needs a file system that
  // tells case apart.
  writeFile(board.file("Callers.Log"), "a twin");
  board.setLine(2, "C:\\CALLERS.LOG");
  const auto result = board.check({"KESTREL_DRIVE_C=" + board.directory()});
  EXPECT_EQ(result.exitCode, 1) << result.standardOutput;
  // The leading path is canonical, but the two names in the message keep the directory as
  // KESTREL_DRIVE_C gave it, hence directory() and not path().
  EXPECT_NE(result.standardOutput.find(
                "    PROBLEM " + board.path("Callers.Log") +
                ": Names that differ only in case, which DOS cannot tell apart: " +
                board.directory() + "/Callers.Log and " + board.directory() + "/callers.log\n"),
            std::string::npos)
      << result.standardOutput;
}

TEST(ConfigurationCheck, SwitchedOffFilesAndUnusedLinesAreNoProblem) {
  Board board;
  board.setLine(2, "none");  // kestrel reads it as NONE: lines 3 to 10 are not written
  // This directory does not exist. Were the line probed, it would be a problem, so exit code 0
  // shows that it was passed over.
  board.setLine(3, "gone/UP.ANS");
  // Both must be off to keep kesfresh from starting; either one left on would start it.
  for (int n : {5, 6}) board.setLine(n, "NONE");
  const auto result = board.check();
  EXPECT_EQ(result.exitCode, 0) << result.standardOutput;
  const std::string& report = result.standardOutput;
  EXPECT_NE(report.find(" 2  caller log, read                  NONE: switched off\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("gone/UP.ANS\n    not written: line 2 is NONE\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find(" 5  new users bulletin, ANSI          NONE: switched off\n"),
            std::string::npos)
      << report;
}

// kessetup cuts an answer to its field's 34 characters: a path of exactly
// that length is shown with a warning under its state, which is no problem.
TEST(ConfigurationCheck, APathAsLongAsAKessetupFieldIsWarnedAboutAsPerhapsCut) {
  const std::string warning =
      "    WARNING the path has 34 characters, as many as a kessetup field holds: it may have "
      "been cut\n";
  for (const size_t length : {33u, 34u, 35u}) {
    Board board;
    // The directory and its slash take 10 characters and .ANS 4, so length - 14 fills the rest: 20
    // for 34. The neighbours 33 and 35 show that the warning depends on the exact length.
    const std::string name = "bulletins/" + std::string(length - 14, 'S') + ".ANS";
    ASSERT_EQ(name.size(), length);
    board.setLine(3, name);
    const auto result = board.check();
    EXPECT_EQ(result.exitCode, 0) << result.standardOutput;
    const std::string state =
        name + "\n    " + board.path(name) + ": does not exist yet, can be created\n";
    const size_t at = result.standardOutput.find(state);
    ASSERT_NE(at, std::string::npos) << result.standardOutput;
    // The warning must stand directly beneath the state, so it is compared at the place where the
    // state ends. The two sides are equal when it is present at 34 and absent at 33 and 35.
    EXPECT_EQ(result.standardOutput.compare(at + state.size(), warning.size(), warning) == 0,
              length == 34)
        << length << "\n"
        << result.standardOutput;
    EXPECT_EQ(result.standardOutput.find("WARNING") != std::string::npos, length == 34) << length;
  }
}

TEST(ConfigurationCheck, AHeldLockAndAMissingConfigurationAreProblems) {
  Board board;
  {
    // The lock is made in the current directory, so the test moves into the board to take it, and
    // moves back before the assertion, which leaves the test on failure.
    const fs::path saved = fs::current_path();
    fs::current_path(board.directory());
    const auto lock = acquireRunLock();
    fs::current_path(saved);
    ASSERT_TRUE(lock.isOk());
    // lock is still in scope here and so is held while the other process tries to take it.
    const auto result = board.check();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(
        result.standardOutput.find(
            "PROBLEM lock kestrel.lck: held, another kestrel run is working in this directory"),
        std::string::npos)
        << result.standardOutput;
  }
  const auto missing = board.check({}, "NO.CFG");
  EXPECT_EQ(missing.exitCode, 1);
  // rfind with position 0 finds a match only at the very start, so this says that the report
  // begins with the problem.
  EXPECT_EQ(missing.standardOutput.rfind(
                "PROBLEM configuration NO.CFG: missing: No such file or directory\n", 0),
            0u)
      << missing.standardOutput;
}

// A kestrel with no companion beside it and none along PATH: kesfresh and
// kesrecnt are part of the run, kesorder only sorts.
TEST(ConfigurationCheck, CompanionsThatCannotBeFoundAreProblems) {
  Board board;
  TempDir alone;
  const std::string kestrel = alone.file("kestrel");
  fs::copy_file(programPath("kestrel"), kestrel);
  fs::permissions(kestrel, fs::perms::owner_all);
  // PATH leads to the directory that holds nothing but the copied kestrel, so both places searched
  // come up empty.
  const auto result = testing::runProgramStreams({kestrel, "--check", "KESTREL.CFG"},
                                                 board.directory(), {"PATH=" + alone.path()});
  EXPECT_EQ(result.exitCode, 1);
  const std::string& report = result.standardOutput;
  EXPECT_NE(report.find("PROBLEM Companion kesfresh: not found beside kestrel nor along PATH\n"
                        "PROBLEM Companion kesrecnt: not found beside kestrel nor along PATH\n"),
            std::string::npos)
      << report;
  EXPECT_NE(report.find("Companion kesorder: not found (not needed"), std::string::npos) << report;
  // kesorder is missing as well, yet the count stays at two.
  EXPECT_NE(report.find("2 problems."), std::string::npos) << report;
}

}  // namespace
}  // namespace kestrel
