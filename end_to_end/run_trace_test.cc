// Every nightly run off a terminal leaves a dated line on standard error
// as it starts and one as it ends, with its exit code and, on failure,
// the first failure it printed (kestrel, kesrecnt, kesfresh, kesorder,
// keshist, kesweb); the companions kestrel starts leave none
// of their own, and neither do the answers (--check, --help) nor kessetup.
// Under the kit's cron line (both streams to the log) the log starts with
// the start line and ends with the end line.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/hardening_board.h"
#include "testing/program_streams.h"
#include "testing/test_support.h"

namespace kestrel::hardening {

using namespace kestrel::testing;
namespace {

namespace fs = std::filesystem;

const std::string kStamp = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d{4} )";

std::string quoted(const std::string& text) {
  return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

struct TraceCase {
  const char* name;
  std::vector<std::string> argv;  // argv[0] a program of the suite
  int exitCode;
  std::string reason;  // the end line's, after "exit N"; "-": no trace at all
};

TEST(RunTrace, EachNightlyRunStartsAndEndsWithADatedLine) {
  const TraceCase cases[] = {
      {"a whole run", {"kestrel", "KESTREL.CFG", "S"}, 0, ""},
      {"a missing caller log",
       {"kestrel", "GONE.CFG", "S"},
       1,
       ": Error Opening CALLERS.GONE file for Input ...... Aborting!"},
      {"kesrecnt", {"kesrecnt", "KESTREL.CFG"}, 0, ""},
      {"kesfresh", {"kesfresh", "KESTREL.CFG"}, 0, ""},
      {"kesorder without its tally",
       {"kesorder", "nothere.dat"},
       1,
       ": Unable to access file nothere.dat........terminating"},
      {"keshist without a history",
       {"keshist", "days"},
       1,
       ": History file keshist.db: it does not exist"},
      {"kesweb without its configuration",
       {"kesweb", "NO.CFG", "site"},
       1,
       ": kesweb: cannot read the configuration file NO.CFG: No such file or directory"},
      {"kestrel --check", {"kestrel", "--check", "KESTREL.CFG"}, 0, "-"},
      {"kestrel --help", {"kestrel", "--help"}, 0, "-"},
      {"kessetup", {"kessetup", "NEW.CFG"}, 0, "-"},
  };
  for (const TraceCase& c : cases) {
    TempDir dir;
    writeBoard(dir.path(), callerLogStart() + callerLogText(1, 20, 10), 5);
    std::string gone = boardConfiguration();
    gone.replace(gone.find("CALLERS.LOG"), 11, "CALLERS.GONE");
    writeFile(dir.file("GONE.CFG"), gone);
    std::vector<std::string> argv = c.argv;
    argv[0] = programPath(argv[0]);
    const StreamsResult result = runProgramStreams(argv, dir.path(), {"KESTREL_TRACE=on"});
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ":\n" << result.standardError;
    const std::string program = c.argv[0];
    const std::string directory = quoted(fs::canonical(dir.path()).string());
    if (c.reason == "-") {
      EXPECT_FALSE(std::regex_search(result.standardError, std::regex(kStamp)))
          << c.name << ":\n"
          << result.standardError;
      continue;
    }
    const std::regex start("^" + kStamp + program + ": start in " + directory + "\n");
    const std::regex end("\n" + kStamp + program + ": end in " + directory + ", exit " +
                         std::to_string(c.exitCode) + quoted(c.reason) + "\n$");
    EXPECT_TRUE(std::regex_search(result.standardError, start)) << c.name << ":\n"
                                                                << result.standardError;
    EXPECT_TRUE(std::regex_search(result.standardError, end)) << c.name << ":\n"
                                                              << result.standardError;
    // Those two lines only: kestrel's companions leave none of their own.
    const std::regex stamp(kStamp);
    const auto lines = std::distance(
        std::sregex_iterator(result.standardError.begin(), result.standardError.end(), stamp),
        std::sregex_iterator());
    EXPECT_EQ(lines, 2) << c.name << ":\n" << result.standardError;
  }
}

// The kit's cron line: both streams appended to kestrel.log.
TEST(RunTrace, TheCronLinesLogStartsAndEndsWithTheTrace) {
  TempDir dir;
  writeBoard(dir.path(), callerLogStart() + callerLogText(1, 20, 10), 5);
  for (int night = 0; night < 2; ++night) {
    const ChildResult run =
        runChild({.argv = {"/bin/sh", "-c",
                           "exec " + programPath("kestrel") + " KESTREL.CFG S >>kestrel.log 2>&1"},
                  .directory = dir.path(),
                  .environment = {"KESTREL_TRACE=on"}});
    EXPECT_EQ(run.exitCode, 0) << run.output;
  }
  const std::string log = readFile(dir.file("kestrel.log"));
  const std::string night = kStamp + "kestrel: start in [^\n]*\n(?:[^\n]*\n)*?" + kStamp +
                            "kestrel: end in [^\n]*, exit 0\n";
  EXPECT_TRUE(std::regex_match(log, std::regex(night + night))) << log;
}

// On a terminal the screen is the run's record: no trace.
TEST(RunTrace, ARunOnATerminalLeavesNone) {
  TempDir dir;
  writeBoard(dir.path(), callerLogStart() + callerLogText(1, 20, 10), 5);
  ChildOptions run = kestrelIn(dir);
  run.onTerminal = true;
  run.environment = {"KESTREL_TRACE=on"};
  const ChildResult result = runChild(run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output.find("kestrel: start in"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace kestrel::hardening
