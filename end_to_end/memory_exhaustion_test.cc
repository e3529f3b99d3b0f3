// Memory that runs out part-way through a run ends the program with its
// message and exit code, never an abort, and changes nothing that the run
// had not finished. An address-space limit below what the input needs
// forces it; the sanitizer's shadow memory cannot run under such a limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/hardening_board.h"
#include "testing/test_support.h"

namespace kestrel::hardening {

using namespace kestrel::testing;
namespace {

using testing::programPath;
using testing::readFile;
using testing::runProgram;
using testing::TempDir;
using testing::writeFile;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

// Two million names: a 30 MB tally, whose table does not fit in 60 MB.
constexpr int kManyNames = 2000000;
constexpr const char* kSmallAddressSpace = "--as=60000000";

TEST(MemoryExhaustion, KestrelEndsWithItsMessageAndLeavesTheBoardAsItWas) {
  if (kUnderAddressSanitizer) {
    GTEST_SKIP() << "the sanitizer's shadow memory cannot run under an address-space limit";
  }
  TempDir dir;
  writeBoard(dir.path(), callerLogStart() + callerLogText(1, 20, 10), 5);
  const std::string tally = tallyFileBytes(kManyNames, 1);
  writeFile(dir.file("kestally.dat"), tally);
  writeFile(dir.file("kestrel.dat"), "10\r\n");
  for (const std::string& bulletin : boardBulletins()) {
    writeFile(dir.file(bulletin), "last night's " + bulletin);
  }
  const auto run = runProgram(
      {"/usr/bin/prlimit", kSmallAddressSpace, programPath("kestrel"), "KESTREL.CFG", "N"},
      dir.path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("kestrel: out of memory\n"), std::string::npos) << run.output;
  EXPECT_TRUE(readFile(dir.file("kestally.dat")) == tally);
  EXPECT_EQ(readFile(dir.file("kestrel.dat")), "10\r\n");
  for (const std::string& bulletin : boardBulletins()) {
    EXPECT_EQ(readFile(dir.file(bulletin)), "last night's " + bulletin);
  }
}

}  // namespace
}  // namespace kestrel::hardening
