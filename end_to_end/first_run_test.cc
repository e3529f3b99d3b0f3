// A run that finds no tally says so, and kestrel --check with it; a check
// started outside the board's directory, where the configuration's own
// directory keeps a tally, warns of the slip: a run there would start a
// new tally in the wrong directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/hardening_board.h"
#include "testing/program_streams.h"
#include "testing/test_support.h"

namespace kestrel::hardening {

using namespace kestrel::testing;
namespace {

namespace fs = std::filesystem;

struct FirstRunCase {
  const char* name;
  bool fromElsewhere;  // started in another directory, the configuration by its full path
  bool check;          // kestrel --check rather than a run
  bool tallyInBoard;   // the board's directory keeps a tally
  bool saysNewTally;
  bool warnsOfTheSlip;
};

TEST(FirstRun, ARunWithoutATallySaysSoAndCheckWarnsOfTheWrongDirectory) {
  const FirstRunCase cases[] = {
      {"first run in the board", false, false, false, true, false},
      {"later run in the board", false, false, true, false, false},
      {"run from elsewhere", true, false, true, true, false},
      {"check in the board, no tally", false, true, false, true, false},
      {"check in the board, a tally", false, true, true, false, false},
      {"check from elsewhere", true, true, true, true, true},
      {"check from elsewhere, no tally anywhere", true, true, false, true, false},
  };
  for (const FirstRunCase& c : cases) {
    TempDir board;
    TempDir elsewhere;
    writeBoard(board.path(), callerLogStart() + callerLogText(1, 20, 10), 5);
    // Every path in full, so that a run from elsewhere finds its files.
    const std::vector<std::string> lines = boardConfigurationLines();
    std::string configuration = lines.front() + "\r\n";
    for (size_t n = 1; n < lines.size(); ++n) configuration += board.file(lines[n]) + "\r\n";
    writeFile(board.file("KESTREL.CFG"), configuration);
    if (c.tallyInBoard) {
      ASSERT_EQ(runProgramStreams(kestrelIn(board).argv, board.path()).exitCode, 0);
    }
    const std::string& where = c.fromElsewhere ? elsewhere.path() : board.path();
    const std::string path = c.fromElsewhere ? board.file("KESTREL.CFG") : "KESTREL.CFG";
    const StreamsResult result =
        c.check ? runProgramStreams({programPath("kestrel"), "--check", path}, where)
                : runProgramStreams({programPath("kestrel"), path, "S"}, where);
    EXPECT_EQ(result.exitCode, 0) << c.name << ":\n"
                                  << result.standardOutput << result.standardError;
    const std::string directory = fs::canonical(where).string();
    const std::string line = "No kestally.dat in " + directory + ": starting a new tally\n";
    EXPECT_EQ(result.standardOutput.find(line) != std::string::npos, c.saysNewTally)
        << c.name << ":\n"
        << result.standardOutput;
    const std::string warning = "WARNING " + fs::canonical(board.path()).string() +
                                "/kestally.dat is beside the configuration, but a run keeps its "
                                "tally in the current directory: cd " +
                                fs::canonical(board.path()).string() + " first\n";
    EXPECT_EQ(result.standardOutput.find(warning) != std::string::npos, c.warnsOfTheSlip)
        << c.name << ":\n"
        << result.standardOutput;
    EXPECT_EQ(result.standardError, "") << c.name;
  }
}

}  // namespace
}  // namespace kestrel::hardening
