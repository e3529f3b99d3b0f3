// Every program's own output to standard output can fail too (a full disk
// behind a redirection under cron): such a run must not end with success.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::programPath;
using testing::runProgram;
using testing::TempDir;

class StandardOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(std::string(KESTREL_SOURCE_DIR) + "/examples", board_.path(),
                          std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(board_.file("bulletins"));
  }

  // Runs the command line with standard output sent to target.
  testing::RunResult runTo(const std::string& commandLine, const std::string& target) {
    return runProgram({"/bin/sh", "-c", "exec " + commandLine + " >" + target}, board_.path());
  }

  TempDir board_;
};

TEST_F(StandardOutput, AProgramWhoseOutputIsLostEndsWithOne) {
  static const struct {
    const char* name;
    std::string commandLine;
  } cases[] = {
      {"kestrel", programPath("kestrel") + " KESTREL.CFG S"},
      {"kesrecnt", programPath("kesrecnt") + " KESTREL.CFG"},
      {"kesfresh", programPath("kesfresh") + " KESTREL.CFG"},
      {"kessetup", programPath("kessetup") + " NEW.CFG </dev/null"},
      {"kesview", programPath("kesview") + " bulletins/STATS.ANS"},
      {"kesview --html", programPath("kesview") + " --html bulletins/STATS.ANS"},
  };
  for (const auto& c : cases) {
    const auto kept = runTo(c.commandLine, "/dev/null");
    EXPECT_EQ(kept.exitCode, 0) << c.name << ": " << kept.output;
    const auto lost = runTo(c.commandLine, "/dev/full");
    EXPECT_EQ(lost.exitCode, 1) << c.name;
    EXPECT_NE(lost.output.find("standard output"), std::string::npos) << c.name << lost.output;
  }
}

// kesorder prints only when it fails, and off a terminal its message goes
// to standard error: a full standard output loses nothing of it, and the
// run keeps its own exit code.
TEST_F(StandardOutput, KesorderReportsItsFailureWhateverBecomesOfStandardOutput) {
  const std::string commandLine = programPath("kesorder") + " no-such-tally.dat";
  for (const char* target : {"/dev/null", "/dev/full"}) {
    const auto run = runTo(commandLine, target);
    EXPECT_EQ(run.exitCode, 1) << target;
    EXPECT_EQ(run.output,
              "Unable to access file no-such-tally.dat........terminating\n"
              "No such file or directory\n"
              "kesorder: \"no-such-tally.dat\": No such file or directory\n")
        << target;
  }
}

}  // namespace
}  // namespace kestrel
