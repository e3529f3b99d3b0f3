// kestrel's exit code and standard error when a companion fails: under
// cron a bad night must not look like a good one.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/program_streams.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::programPath;
using testing::runProgramStreams;
using testing::TempDir;

// The sample board in a scratch directory.
class SampleBoard : public ::testing::Test {
 protected:
  SampleBoard() {
    const std::string examples = std::string(KESTREL_SOURCE_DIR) + "/examples/";
    for (const char* name : {"KESTREL.CFG", "CALLERS.LOG", "CNACT.LOG", "SFUSERS.DAT"})
      fs::copy_file(examples + name, board_.file(name));
    fs::create_directory(board_.file("bulletins"));
  }
  testing::StreamsResult run(const std::string& kestrel = programPath("kestrel"),
                             const std::vector<std::string>& environment = {}) {
    return runProgramStreams({kestrel, "KESTREL.CFG", "S"}, board_.path(), environment);
  }
  TempDir board_;
};

TEST_F(SampleBoard, AGoodNightEndsWithZeroAndNothingOnStandardError) {
  const auto result = run();
  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  EXPECT_EQ(result.standardError, "");
  EXPECT_NE(result.standardOutput.find("Now Creating bulletins/LASTTEN.TXT file!\n"),
            std::string::npos);
}

// The user file is gone: both companions stop at their open failure, both
// still run, and kestrel names each with its exit code after them.
TEST_F(SampleBoard, CompanionsThatFailEndTheRunWithOneAfterBothRan) {
  fs::remove(board_.file("SFUSERS.DAT"));
  const auto result = run();
  EXPECT_EQ(result.exitCode, 1);
  const std::string failure = "Error Opening SFUSERS.DAT file for Input ...... Aborting!\n";
  const size_t first = result.standardError.find(failure);
  ASSERT_NE(first, std::string::npos) << result.standardError;
  EXPECT_NE(result.standardError.find(failure, first + 1), std::string::npos)
      << "both companions report it";
  const std::string tail = "kesfresh ended with exit code 1\nkesrecnt ended with exit code 1\n";
  ASSERT_GE(result.standardError.size(), tail.size());
  EXPECT_EQ(result.standardError.substr(result.standardError.size() - tail.size()), tail);
  EXPECT_EQ(result.standardOutput.find("Error"), std::string::npos) << result.standardOutput;
  // kestrel's own bulletins are complete.
  EXPECT_NE(testing::readFile(board_.file("bulletins/STATS.TXT")), "<missing>");
}

// A kestrel with no companion beside it and none along PATH.
TEST_F(SampleBoard, CompanionsThatCannotBeStartedEndTheRunWithOne) {
  TempDir alone;
  const std::string kestrel = alone.file("kestrel");
  fs::copy_file(programPath("kestrel"), kestrel);
  fs::permissions(kestrel, fs::perms::owner_all);
  const auto result = run(kestrel, {"PATH=" + alone.path()});
  EXPECT_EQ(result.exitCode, 1);
  // The sort that S asked for did not happen either: named, and the tally
  // committed in its order.
  EXPECT_EQ(result.standardError,
            "The download tally was not sorted: kesorder could not be started\n"
            "kesfresh could not be started\nkesrecnt could not be started\n");
  EXPECT_NE(testing::readFile(board_.file("kestally.dat")), "<missing>");
  EXPECT_NE(testing::readFile(board_.file("bulletins/STATS.TXT")), "<missing>");
}

}  // namespace
}  // namespace kestrel
