// Real write failures for every program, held against a twin board that
// runs without them: a file size limit (EFBIG) and a small filesystem that
// fills up (ENOSPC). Every file that does not come out as in the twin
// must be named by a write-failure message, the program must end with
// exit code 1, and the tally must stay the old one or become the new one
// whole, with its resume marker.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/tally_record.h"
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

std::string writeFailureMessage(const std::string& path) {
  return "Error Writing " + path + " file for Output ...... Incomplete!";
}

ChildResult run(const std::string& directory, std::vector<std::string> argv, long limit = -1) {
  argv[0] = programPath(argv[0]);
  return runChild({.argv = argv, .directory = directory, .fileSizeLimit = limit});
}

// Each file is as in the twin, or its failure was reported. Returns how
// many were reported.
int checkFiles(const std::string& twin, const std::string& board, const ChildResult& result,
               const std::vector<std::string>& files) {
  int reported = 0;
  for (const std::string& file : files) {
    if (!comparesAcrossRuns(file)) continue;
    const std::string want = readFile(twin + "/" + file);
    const std::string got = readFile(board + "/" + file);
    if (got == want) continue;
    ++reported;
    EXPECT_NE(result.output.find(writeFailureMessage(file)), std::string::npos)
        << file << " is not whole (" << got.size() << " of " << want.size()
        << " bytes) and no message names it:\n"
        << result.output;
  }
  return reported;
}

std::vector<std::string> withLog(std::vector<std::string> files) {
  files.push_back("kesrecnt.log");
  return files;
}

class WriteFailure : public ::testing::Test {
 protected:
  // A later run: the tally holds names callers' downloads, the marker is
  // caller 100 of 200.
  void makeBoards() {
    for (const TempDir* dir : {&twin_, &board_}) {
      writeBoard(dir->path(), callerLogStart() + callerLogText(1, 200, kNames), kUsers);
      writeFile(dir->file("kestally.dat"), tallyFileBytes(kNames, 1));
      writeFile(dir->file("kestrel.dat"), "100\r\n");
    }
  }
  static constexpr int kNames = 300;
  static constexpr int kUsers = 120;
  TempDir twin_;
  TempDir board_;
};

TEST_F(WriteFailure, KestrelUnderAFileSizeLimitReportsEachShortFileAndKeepsTheTally) {
  makeBoards();
  ASSERT_EQ(run(twin_.path(), {"kestrel", "KESTREL.CFG", "S"}).exitCode, 0);
  constexpr long kLimit = 3000;
  const ChildResult limited = run(board_.path(), {"kestrel", "KESTREL.CFG", "S"}, kLimit);
  EXPECT_EQ(limited.exitCode, 1) << limited.output;
  // The working tally (4,500 bytes) cannot be written: the old tally and
  // marker stay, and the bulletins list the run's counts all the same.
  EXPECT_NE(limited.output.find(writeFailureMessage("kestally.new")), std::string::npos)
      << limited.output;
  EXPECT_EQ(readFile(board_.file("kestally.dat")), tallyFileBytes(kNames, 1));
  EXPECT_EQ(readFile(board_.file("kestrel.dat")), "100\r\n");
  const int reported = checkFiles(twin_.path(), board_.path(), limited, withLog(boardBulletins()));
  EXPECT_GT(reported, 0);
  // Files within the limit came out whole, the others were cut and named.
  for (const std::string& file : boardBulletins()) {
    if (readFile(twin_.file(file)).size() <= kLimit && comparesAcrossRuns(file)) {
      EXPECT_EQ(readFile(board_.file(file)), readFile(twin_.file(file))) << file;
    }
  }

  // With room again, the next run counts the same callers once.
  const ChildResult again = run(board_.path(), {"kestrel", "KESTREL.CFG", "S"});
  EXPECT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(readFile(board_.file("kestally.dat")), readFile(twin_.file("kestally.dat")));
  EXPECT_EQ(readFile(board_.file("kestrel.dat")), "200\r\n");
  for (const std::string& file : boardBulletins()) {
    if (!comparesAcrossRuns(file)) continue;
    EXPECT_EQ(readFile(board_.file(file)), readFile(twin_.file(file))) << file;
  }
}

// The companions and the configuration creator under a file size limit.
TEST_F(WriteFailure, EveryOtherProgramUnderAFileSizeLimitEndsWithOne) {
  const struct {
    std::vector<std::string> argv;
    long limit;
    std::vector<std::string> files;
  } cases[] = {
      {{"kesrecnt", "KESTREL.CFG"}, 1000, {"out/LAST.ANS", "out/LAST.TXT", "kesrecnt.log"}},
      {{"kesfresh", "KESTREL.CFG"}, 2000, {"out/NEW.ANS", "out/NEW.TXT"}},
      {{"kessetup", "out/NEW.CFG"}, 100, {"out/NEW.CFG"}},
  };
  for (const auto& c : cases) {
    TempDir twin, board;
    for (const TempDir* dir : {&twin, &board}) writeBoard(dir->path(), callerLogStart(), kUsers);
    ASSERT_EQ(run(twin.path(), c.argv).exitCode, 0) << c.argv[0];
    const ChildResult limited = run(board.path(), c.argv, c.limit);
    // After a midnight the new users are another day's, or none.
    if (!comparesAcrossRuns(c.files.front())) continue;
    EXPECT_EQ(limited.exitCode, 1) << c.argv[0] << ":\n" << limited.output;
    EXPECT_GT(checkFiles(twin.path(), board.path(), limited, c.files), 0) << c.argv[0];
  }
}

TEST_F(WriteFailure, KesorderUnderAFileSizeLimitLeavesItsInputAsItWas) {
  TempDir dir;
  std::string tally = tallyFileBytes(kNames, 7);
  // Reversed, so that the sorted copy differs from the input.
  std::string reversed;
  constexpr size_t kSize = TallyRecord::kSize;
  for (size_t at = tally.size(); at > 0; at -= kSize) reversed += tally.substr(at - kSize, kSize);
  writeFile(dir.file("kestally.new"), reversed);
  const ChildResult limited = run(dir.path(), {"kesorder", "kestally.new"}, 1000);
  EXPECT_EQ(limited.exitCode, 1);
  EXPECT_EQ(limited.output,
            "Unable to write file kestally.tmp........terminating\nFile too large\n"
            "kesorder: \"kestally.new\": File too large\n");
  EXPECT_EQ(readFile(dir.file("kestally.new")), reversed);
  // Beside it only the board's lock, which kesorder took and which stays.
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"kestally.new", "kestrel.lck"}))
      << "no copy left beside the input";
}

TEST_F(WriteFailure, KestrelWithItsBulletinsOnAFullFilesystemGoesOnWithTheOthers) {
  makeBoards();
  ASSERT_EQ(run(twin_.path(), {"kestrel", "KESTREL.CFG", "S"}).exitCode, 0);
  // Four pages for twelve bulletins of up to 14 KB each.
  const TestMount full = TestMount::smallFilesystem(board_.file("out"), 4 * 4096);
  if (!full.mounted()) GTEST_SKIP() << "no small filesystem: " << full.error();
  const ChildResult result = run(board_.path(), {"kestrel", "KESTREL.CFG", "S"});
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_GT(checkFiles(twin_.path(), board_.path(), result, boardBulletins()), 0);
  // The tally is on another filesystem: this run's counts are kept.
  EXPECT_EQ(readFile(board_.file("kestally.dat")), readFile(twin_.file("kestally.dat")));
  EXPECT_EQ(readFile(board_.file("kestrel.dat")), "200\r\n");
}

// The whole board on a filesystem with room for its inputs and little
// more: whatever fails, the tally and marker change together or not at
// all, and the next run with room counts every download once.
TEST_F(WriteFailure, KestrelOnAFullFilesystemKeepsTheTallyAndMarkerTogether) {
  makeBoards();
  ASSERT_EQ(run(twin_.path(), {"kestrel", "KESTREL.CFG", "S"}).exitCode, 0);
  const std::string oldTally = tallyFileBytes(kNames, 1);
  const std::string newTally = readFile(twin_.file("kestally.dat"));
  std::vector<std::pair<std::string, std::string>> inputs;
  for (const char* name :
       {"KESTREL.CFG", "CALLERS.LOG", "CNACT.LOG", "SFUSERS.DAT", "kestally.dat", "kestrel.dat"}) {
    inputs.emplace_back(name, readFile(board_.file(name)));
  }
  for (size_t room : {0, 1, 2, 4}) {
    size_t pages = room;
    for (const auto& [name, bytes] : inputs) pages += (bytes.size() + 4095) / 4096;
    std::string left;
    std::string marker;
    TempDir after;
    {
      const TestMount full = TestMount::smallFilesystem(board_.path(), pages * 4096);
      if (!full.mounted()) GTEST_SKIP() << "no small filesystem: " << full.error();
      std::filesystem::create_directory(board_.file("out"));
      for (const auto& [name, bytes] : inputs) writeFile(board_.file(name), bytes);
      const ChildResult result = run(board_.path(), {"kestrel", "KESTREL.CFG", "S"});
      EXPECT_EQ(result.exitCode, 1) << room << " pages to spare:\n" << result.output;
      left = readFile(board_.file("kestally.dat"));
      marker = readFile(board_.file("kestrel.dat"));
      // What the stopped run left, staged files included, for the next run.
      for (const auto& entry : std::filesystem::directory_iterator(board_.path())) {
        if (entry.is_regular_file())
          std::filesystem::copy_file(entry.path(), after.path() / entry.path().filename());
      }
    }
    EXPECT_TRUE((left == oldTally && marker == "100\r\n") ||
                (left == newTally && marker == "200\r\n"))
        << room << " pages to spare: a tally of " << left.size() << " bytes with marker " << marker;
    std::filesystem::create_directory(after.file("out"));
    EXPECT_EQ(run(after.path(), {"kestrel", "KESTREL.CFG", "S"}).exitCode, 0);
    EXPECT_EQ(readFile(after.file("kestally.dat")), newTally) << room << " pages to spare";
    EXPECT_EQ(readFile(after.file("kestrel.dat")), "200\r\n") << room << " pages to spare";
  }
}

}  // namespace
}  // namespace kestrel::hardening
