// An input that is not a regular file: a FIFO that nobody writes (which
// would block a read for ever) or a device that never ends (which would
// fill the memory). Named as an input, each gets the open-failure message
// at once, and the run changes nothing it keeps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/hardening_board.h"
#include "testing/test_support.h"

namespace kestrel::hardening {
using namespace kestrel::testing;
namespace {

TEST(SpecialInputs, AFifoOrADeviceAsAnInputIsAnOpenFailureAtOnce) {
  const struct {
    int line;  // the configuration line that names it; 0: the file itself
    std::vector<std::string> argv;
  } cases[] = {
      {2, {"kestrel", "KESTREL.CFG", "S"}}, {11, {"kestrel", "KESTREL.CFG", "S"}},
      {14, {"kesrecnt", "KESTREL.CFG"}},    {14, {"kesfresh", "KESTREL.CFG"}},
      {0, {"kestrel", "SPECIAL", "S"}},     {0, {"kesorder", "SPECIAL"}},
  };
  for (const char* special : {"fifo", "/dev/zero"}) {
    for (const auto& c : cases) {
      TempDir board;
      writeBoard(board.path(), callerLogStart() + callerLogText(1, 50, 10), 5);
      writeFile(board.file("kestally.dat"), tallyFileBytes(10, 1));
      writeFile(board.file("kestrel.dat"), "10\r\n");
      ASSERT_EQ(::mkfifo(board.file("fifo").c_str(), 0600), 0);
      std::vector<std::string> lines = boardConfigurationLines();
      if (c.line != 0) lines[static_cast<size_t>(c.line - 1)] = special;
      std::string configuration;
      for (const std::string& line : lines) configuration += line + "\r\n";
      writeFile(board.file("KESTREL.CFG"), configuration);
      std::vector<std::string> argv = c.argv;
      argv[0] = programPath(argv[0]);
      for (std::string& argument : argv) {
        if (argument == "SPECIAL") argument = special;
      }
      const std::string where =
          c.argv[0] + " with " + special + " as line " + std::to_string(c.line);
      const ChildResult result =
          runChild({.argv = argv, .directory = board.path(), .timeoutSeconds = 20});
      EXPECT_FALSE(result.timedOut) << where;
      EXPECT_EQ(result.exitCode, 1) << where << ":\n" << result.output;
      const std::string message =
          c.argv[0] == "kesorder"
              ? std::string("Unable to access file ") + special
              : std::string("Error Opening ") + special + " file for Input ...... Aborting!";
      EXPECT_NE(result.output.find(message), std::string::npos) << where << ":\n" << result.output;
      EXPECT_EQ(readFile(board.file("kestally.dat")), tallyFileBytes(10, 1)) << where;
      EXPECT_EQ(readFile(board.file("kestrel.dat")), "10\r\n") << where;
    }
  }
}

}  // namespace
}  // namespace kestrel::hardening
