// --help and --version of every program: the answer on standard output,
// exit code 0, nothing on standard error and nothing written.
#include "board/program_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/version.h"
#include "testing/program_streams.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::programPath;
using testing::runProgramStreams;
using testing::TempDir;

constexpr const char* kPrograms[] = {"kestrel",  "kesrecnt", "kesfresh",
                                     "kesorder", "kessetup", "kesview"};

TEST(ProgramInfo, EveryProgramAnswersHelpAndVersionAndWritesNothing) {
  for (const std::string program : kPrograms) {
    TempDir dir;
    const auto help = runProgramStreams({programPath(program), "--help"}, dir.path());
    EXPECT_EQ(help.exitCode, 0) << program;
    EXPECT_EQ(help.standardOutput.rfind("Usage: " + program + " ", 0), 0u) << help.standardOutput;
    EXPECT_NE(help.standardOutput.find(program + " --version"), std::string::npos) << program;
    EXPECT_EQ(help.standardOutput.back(), '\n') << program;
    EXPECT_EQ(help.standardError, "") << program;

    const auto version = runProgramStreams({programPath(program), "--version"}, dir.path());
    EXPECT_EQ(version.exitCode, 0) << program;
    EXPECT_EQ(version.standardOutput, program + " " + std::string(kVersion) + "\n");
    EXPECT_EQ(version.standardError, "") << program;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << program << " wrote a file";
  }
}

// Only as the one argument: anywhere else the words keep their usual
// meaning (for kessetup, the name of the file to write).
TEST(ProgramInfo, HelpAmongOtherArgumentsIsAnOrdinaryArgument) {
  TempDir dir;
  const auto setup = runProgramStreams({programPath("kessetup"), "--help", "x"}, dir.path());
  EXPECT_EQ(setup.exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(dir.file("KESTREL.CFG")));
  const auto kestrel = runProgramStreams({programPath("kestrel"), "--help", "S"}, dir.path());
  EXPECT_EQ(kestrel.exitCode, 1);
  EXPECT_EQ(kestrel.standardError,
            "Error Opening --help file for Input ...... Aborting!\nNo such file or directory\n"
            "kestrel: \"--help\": No such file or directory\n");
}

}  // namespace
}  // namespace kestrel
