// Every program with a directory it must write to mounted read-only (a
// read-only bind, which root cannot write through either, unlike a
// directory whose permission bits say so): the open-failure message for
// the first file it cannot create, exit code 1, and the tally and marker
// as they were.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/hardening_board.h"
#include "testing/test_mounts.h"
#include "testing/test_support.h"

namespace kestrel::hardening {

using namespace kestrel::testing;
namespace {

using testing::programPath;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

TEST(ReadOnlyDirectory, EachProgramNamesTheFileItCannotCreateAndEndsWithOne) {
  const struct {
    bool wholeBoard;  // the current directory read-only, "out/" writable
    std::vector<std::string> argv;
    std::string message;
  } cases[] = {
      {false,
       {"kestrel", "KESTREL.CFG", "S"},
       "Error Opening out/STA.ANS file for Output ...... Aborting!"},
      {true,
       {"kestrel", "KESTREL.CFG", "S"},
       "Error Opening kestrel.lck file for Output ...... Aborting!\nRead-only file system"},
      {true, {"kesorder", "kestally.dat"}, "Unable to write file kestally.tmp........terminating"},
      {true,
       {"kesrecnt", "KESTREL.CFG"},
       "Error Opening kesrecnt.log file for Output ...... Aborting!"},
      {false,
       {"kesfresh", "KESTREL.CFG"},
       "Error Opening out/NEW.ANS file for Output ...... Aborting!"},
      {false, {"kessetup", "out/NEW.CFG"}, "Error Opening out/NEW.CFG for Output...Aborting!"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeBoard(dir.path(), callerLogStart() + callerLogText(1, 20, 10), 5);
    const std::string tally = tallyFileBytes(10, 1);
    writeFile(dir.file("kestally.dat"), tally);
    writeFile(dir.file("kestrel.dat"), "10\r\n");
    const TestMount readOnly = TestMount::readOnly(c.wholeBoard ? dir.path() : dir.file("out"));
    if (!readOnly.mounted()) GTEST_SKIP() << "no read-only bind: " << readOnly.error();
    // Mounted over the read-only board, so that the bulletins have room.
    std::optional<TestMount> out;
    if (c.wholeBoard) {
      out.emplace(TestMount::smallFilesystem(dir.file("out"), 1 << 20));
      if (!out->mounted()) GTEST_SKIP() << "no filesystem for out/: " << out->error();
    }
    std::vector<std::string> argv = c.argv;
    argv[0] = programPath(argv[0]);
    const ChildResult result = runChild({.argv = argv, .directory = dir.path()});
    const std::string where =
        c.argv[0] + (c.wholeBoard ? " in a read-only board" : " with out/ read-only");
    EXPECT_EQ(result.exitCode, 1) << where << ":\n" << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << where << ":\n" << result.output;
    EXPECT_EQ(readFile(dir.file("kestally.dat")), tally) << where;
    EXPECT_EQ(readFile(dir.file("kestrel.dat")), "10\r\n") << where;
  }
}

}  // namespace
}  // namespace kestrel::hardening
