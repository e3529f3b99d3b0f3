// Every input of the suite failing with EIO part-way, through a file
// system made for the test (eiofs, FUSE): the program that reads it stops
// with "Error Reading ... file for Input ...... Aborting!" and exit code
// 1, and nothing it keeps between runs changes: no tally, marker or
// resume position is replaced or staged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/hardening_board.h"
#include "testing/test_mounts.h"
#include "testing/test_support.h"

namespace kestrel::hardening {
using namespace kestrel::testing;
namespace {

namespace fs = std::filesystem;

// The files a run keeps between runs, linked from the board into in/, so
// that their reads go through the failing file system too.
const std::vector<std::string> kKeptFiles = {"kestally.dat", "kestrel.dat", "kestrel.pos"};

// The board's inputs, as eiofs will show them in in/: the configuration,
// the logs and the user file, and the kept files of a run over a shorter
// log, so that the run under test would have new callers to count.
// A board whose inputs lie in in/, named so by its configuration.
void writeInputsBoard(const TempDir& dir, int lastCaller) {
  writeBoard(dir.path(), callerLogStart() + callerLogText(1, lastCaller, 300), 30);
  fs::create_directory(dir.file("in"));
  std::string configuration;
  for (std::string line : boardConfigurationLines()) {
    if (line == "CALLERS.LOG" || line == "CNACT.LOG" || line == "SFUSERS.DAT") {
      fs::rename(dir.file(line), dir.file("in/" + line));
      line = "in/" + line;
    }
    configuration += line + "\r\n";
  }
  writeFile(dir.file("KESTREL.CFG"), configuration);
}

// The kept files were made by a run over the same board's log, shorter.
void writeSource(const TempDir& source) {
  TempDir earlier;
  writeInputsBoard(earlier, 2000);
  ASSERT_EQ(
      runChild({.argv = {programPath("kestrel"), "KESTREL.CFG", "S"}, .directory = earlier.path()})
          .exitCode,
      0);
  writeInputsBoard(source, 3000);
  for (const char* line : {"CALLERS.LOG", "CNACT.LOG", "SFUSERS.DAT"})
    fs::rename(source.file(std::string("in/") + line), source.file(line));
  for (const std::string& kept : kKeptFiles) fs::copy_file(earlier.file(kept), source.file(kept));
}

// The kept files are links into in/ or, with copiesFrom, copies of the
// source's: a run follows the operator's own link when it replaces a
// kept file, and in/ is read-only.
void writeBoardDirectory(const TempDir& board, const TempDir* copiesFrom = nullptr) {
  fs::create_directory(board.file("in"));
  fs::create_directory(board.file("out"));
  for (const std::string& kept : kKeptFiles) {
    if (copiesFrom != nullptr) {
      fs::copy_file(copiesFrom->file(kept), board.file(kept));
    } else {
      fs::create_symlink("in/" + kept, board.file(kept));
    }
  }
}

struct ReadErrorCase {
  const char* failingFile;  // in in/
  long offset;              // its bytes before this read well
  std::vector<std::string> argv;
  std::string shownPath;
};

TEST(ReadErrors, EveryInputThatFailsStopsItsProgramWithNothingChanged) {
  TempDir source;
  writeSource(source);
  const std::vector<std::string> kestrel = {"kestrel", "in/KESTREL.CFG", "S"};
  const std::vector<ReadErrorCase> cases = {
      {"CALLERS.LOG", 50000, kestrel, "in/CALLERS.LOG"},
      {"CALLERS.LOG", 0, kestrel, "in/CALLERS.LOG"},
      {"CNACT.LOG", 100, kestrel, "in/CNACT.LOG"},
      {"KESTREL.CFG", 20, kestrel, "in/KESTREL.CFG"},
      {"kestally.dat", 15, kestrel, "kestally.dat"},
      {"kestrel.dat", 1, kestrel, "kestrel.dat"},
      {"kestrel.pos", 3, kestrel, "kestrel.pos"},
      {"SFUSERS.DAT", 400, {"kesrecnt", "in/KESTREL.CFG"}, "in/SFUSERS.DAT"},
      {"SFUSERS.DAT", 400, {"kesfresh", "in/KESTREL.CFG"}, "in/SFUSERS.DAT"},
      {"kestally.dat", 15, {"kesorder", "in/kestally.dat"}, "in/kestally.dat"},
  };
  // First the same board with nothing failing: the setup itself works.
  {
    TempDir board;
    writeBoardDirectory(board, &source);
    const TestMount mount = TestMount::failingReads(source.path(), "none", 0, board.file("in"));
    if (!mount.mounted()) GTEST_SKIP() << "no failing file system: " << mount.error();
    std::vector<std::string> argv = kestrel;
    argv[0] = programPath(argv[0]);
    const ChildResult whole = runChild({.argv = argv, .directory = board.path()});
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    ASSERT_NE(readFile(board.file("kestally.dat")), readFile(source.file("kestally.dat")))
        << "the new tally is in place";
  }
  for (const ReadErrorCase& c : cases) {
    const std::string where =
        c.argv[0] + " with " + c.failingFile + " failing at " + std::to_string(c.offset);
    TempDir board;
    writeBoardDirectory(board);
    const TestMount mount =
        TestMount::failingReads(source.path(), c.failingFile, c.offset, board.file("in"));
    ASSERT_TRUE(mount.mounted()) << mount.error();
    std::vector<std::string> argv = c.argv;
    argv[0] = programPath(argv[0]);
    const ChildResult result = runChild({.argv = argv, .directory = board.path()});
    EXPECT_EQ(result.exitCode, 1) << where << ":\n" << result.output;
    EXPECT_NE(
        result.output.find("Error Reading " + c.shownPath + " file for Input ...... Aborting!"),
        std::string::npos)
        << where << ":\n"
        << result.output;
    EXPECT_NE(result.output.find("Input/output error"), std::string::npos)
        << where << ": no reason line\n"
        << result.output;
    for (const std::string& kept : kKeptFiles)
      EXPECT_TRUE(fs::is_symlink(board.file(kept))) << where << ": " << kept << " was replaced";
    for (const char* staged :
         {"kestally.new", "kestrel.new", "kestrel.chk", "kestrel.pos.new", "kestrel.pas.new",
          "kestrel.ura.new", "kestrel.urp.new", "kestrel.bul.new"})
      EXPECT_FALSE(fs::exists(board.file(staged))) << where << ": " << staged << " left";
  }
}

}  // namespace
}  // namespace kestrel::hardening
