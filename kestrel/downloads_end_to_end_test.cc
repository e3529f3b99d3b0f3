// The tally and the downloads bulletin through the real kestrel program:
// runs one after another in a board directory, the sort option as typed,
// a real write failure, and the files a stopped run leaves.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "bulletins/downloads_text.h"
#include "kestrel/downloads_bulletin.h"
#include "kestrel/tally_commit.h"
#include "kestrel/test_tally_run.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using namespace kestrel::testing;

// A board with only the caller log and the downloads bulletin configured.
class DownloadsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string config = "Test Board\r\nCALLERS.LOG\r\n";
    for (int line = 3; line <= 16; ++line) {
      config += line == 9 ? "DL.ANS\r\n" : line == 10 ? "DL.TXT\r\n" : "NONE\r\n";
    }
    writeFile(dir_.file("KESTREL.CFG"), config);
  }

  // Replaces the whole caller log and leaves the rest of the board alone, so calls within one test
  // act as successive runs over the same tally and marker. To grow the log, pass the old text with
  // more added to it. The default option X does not sort.
  RunResult kestrel(const std::string& log, const std::string& option = "X") {
    writeFile(dir_.file("CALLERS.LOG"), log);
    return runProgram({programPath("kestrel"), "KESTREL.CFG", option}, dir_.path());
  }
  std::string file(const std::string& name) const { return readFile(dir_.file(name)); }
  const TempDir& dir() const { return dir_; }

 private:
  // GoogleTest builds a new fixture object for each test, so board files carry over between the
  // runs of one test but not between tests.
  TempDir dir_;
};

// Both ends are included, and each caller makes two downloads: ALL.ZIP and a name chosen by
// whether the number is odd or even. The log's opening is left out so that pieces can be joined:
// callersFrom(1, 5) gives ODD.ZIP 3, EVEN.ZIP 2 and ALL.ZIP 5.
std::string callersFrom(int first, int last) {
  std::string log;
  for (int n = first; n <= last; ++n) {
    log += callerRecord(std::to_string(n)) + downloadLine(n % 2 ? "ODD.ZIP" : "EVEN.ZIP") +
           downloadLine("ALL.ZIP");
  }
  return log;
}

TEST_F(DownloadsEndToEnd, RunsOverAGrowingLogCountEachDownloadOnce) {
  const std::string log1 = logStart() + callersFrom(1, 5);
  const auto first = kestrel(log1);
  ASSERT_EQ(first.exitCode, 0);
  EXPECT_EQ(first.output.find("Sorting"), std::string::npos);
  EXPECT_NE(first.output.find("Creating Downloads Files DL.TXT and DL.ANS...\n"),
            std::string::npos);
  // Unsorted, the names stand in the order first seen: caller 1 brings ODD.ZIP and ALL.ZIP, caller
  // 2 EVEN.ZIP.
  EXPECT_EQ(tallyOf(file("kestally.dat")),
            (std::vector<NameCount>{{"ODD.ZIP", 3}, {"ALL.ZIP", 5}, {"EVEN.ZIP", 2}}));
  EXPECT_EQ(file("kestrel.dat"), "5\r\n");

  const std::string log2 = log1 + callersFrom(6, 8);
  const auto sorting = kestrel(log2, "s");  // a small s sorts too
  ASSERT_EQ(sorting.exitCode, 0);
  EXPECT_NE(sorting.output.find("Sorting Download Data......Hang on a Minute!\n"),
            std::string::npos);
  // Callers 6 to 8 add 3 to ALL.ZIP, 2 to EVEN.ZIP and 1 to ODD.ZIP, for a total of 16. Had
  // callers 1 to 5 been counted again, ALL.ZIP would be 13.
  const std::vector<NameCount> sorted = {{"ALL.ZIP", 8}, {"EVEN.ZIP", 4}, {"ODD.ZIP", 4}};
  EXPECT_EQ(tallyOf(file("kestally.dat")), sorted);
  EXPECT_EQ(file("kestrel.dat"), "8\r\n");
  const auto records = decodeTallyRecords(tallyBytes(sorted));
  EXPECT_EQ(file("DL.TXT"),
            crlf(downloadsBulletinText(BulletinForm::kPlain, records, "01-05-93", 16)));
  EXPECT_EQ(file("DL.ANS"),
            crlf(downloadsBulletinText(BulletinForm::kAnsi, records, "01-05-93", 16)));

  ASSERT_EQ(kestrel(log2).exitCode, 0);  // unchanged log
  EXPECT_EQ(tallyOf(file("kestally.dat")), sorted);
  for (const char* leftover : {"kestally.new", "kestally.tmp", "kestrel.new", "kestrel.chk"}) {
    EXPECT_FALSE(std::filesystem::exists(dir().file(leftover))) << leftover;
  }
}

TEST_F(DownloadsEndToEnd, FailedTallyWriteLeavesTheTallyAndMarkerAndExitsWithOne) {
  const std::string log1 = logStart() + callersFrom(1, 2);
  ASSERT_EQ(kestrel(log1).exitCode, 0);
  const std::string oldTally = file("kestally.dat");
  // One caller with 300 different names makes the tally large, since a repeated name would only
  // raise a count.
  std::string log2 = log1 + callerRecord("3");
  for (int i = 0; i < 300; ++i) log2 += downloadLine("F" + std::to_string(i) + ".ZIP");
  // The log is written here and not through kestrel(), which would also run the program without
  // the size limit.
  writeFile(dir().file("CALLERS.LOG"), log2);
  // The tally of 302 names (4530 bytes) is over the limit; SIGXFSZ is
  // ignored so that the writes fail instead of killing the program.
  const auto failed =
      runProgram({"/bin/sh", "-c", "trap '' XFSZ; exec prlimit --fsize=4096 \"$0\" KESTREL.CFG X",
                  programPath("kestrel")},
                 dir().path());
  EXPECT_EQ(failed.exitCode, 1);
  // The message must name the working copy, not kestally.dat, and give the system's reason, EFBIG,
  // for a file over the size limit.
  EXPECT_NE(failed.output.find("Error Writing kestally.new file for Output ...... Incomplete!\n" +
                               systemErrorText(EFBIG) + "\n"),
            std::string::npos)
      << failed.output;
  EXPECT_EQ(file("kestally.dat"), oldTally);
  // The marker must stay at 2 along with the old tally; at 3, the next run would skip caller 3 and
  // lose those 300 downloads.
  EXPECT_EQ(file("kestrel.dat"), "2\r\n");

  ASSERT_EQ(kestrel(log2).exitCode, 0);
  // The first two callers left ODD.ZIP, ALL.ZIP and EVEN.ZIP, and F0.ZIP to F299.ZIP bring the
  // names to 303.
  EXPECT_EQ(tallyOf(file("kestally.dat")).size(), 303u);
  EXPECT_EQ(file("kestrel.dat"), "3\r\n");
}

TEST_F(DownloadsEndToEnd, RunAfterAStopBetweenTallyAndMarkerCountsOnce) {
  const std::string log1 = logStart() + callersFrom(1, 3);
  const std::string log2 = log1 + callersFrom(4, 6);
  ASSERT_EQ(kestrel(log1).exitCode, 0);
  // These are kept before the second run replaces them, so that the loop can put back the state
  // after caller 3.
  const std::string oldTally = file("kestally.dat"), oldMarker = file("kestrel.dat"),
                    oldPosition = file("kestrel.pos");
  ASSERT_EQ(kestrel(log2).exitCode, 0);
  const std::string newTally = file("kestally.dat"), newMarker = file("kestrel.dat"),
                    newPosition = file("kestrel.pos");
  // Stopped with the new marker staged: once before the tally was
  // replaced, once after.
  for (bool replaced : {false, true}) {
    writeFile(dir().file("kestally.dat"), replaced ? newTally : oldTally);
    writeFile(dir().file("kestrel.dat"), oldMarker);
    writeFile(dir().file("kestrel.pos"), oldPosition);
    // The fingerprint is that of the new tally in both rounds, so it fits kestally.dat only when
    // the tally was already replaced.
    writeFile(dir().file("kestrel.chk"), tallyFingerprint(newTally));
    writeFile(dir().file("kestrel.pos.new"), newPosition);
    writeFile(dir().file("kestrel.new"), newMarker);
    ASSERT_EQ(kestrel(log2).exitCode, 0);
    // Both rounds must end with ALL.ZIP at 6. Keeping the old marker after the tally was replaced
    // would count callers 4 to 6 twice and give 9; taking the new marker with the old tally would
    // skip them and leave 3.
    EXPECT_EQ(file("kestally.dat"), newTally) << replaced;
    EXPECT_EQ(file("kestrel.dat"), newMarker) << replaced;
    EXPECT_EQ(file("kestrel.pos"), newPosition) << replaced;
  }
}

}  // namespace
}  // namespace kestrel
