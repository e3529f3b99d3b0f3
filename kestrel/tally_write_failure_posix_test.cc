// Real write failures of the working tally: a run in a child process whose
// file size limit is below the size of the tally. The old tally and marker
// must stay, the failure must be reported, and the next run must count
// every download once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>

#include "board/state_files.h"
#include "kestrel/test_tally_run.h"
#include "platform/files.h"
#include "testing/child_process.h"

namespace kestrel {
namespace {

using namespace kestrel::testing;

// Runs body in a child whose files cannot grow beyond limit bytes; writes
// past it fail with EFBIG. Returns the child's exit code.
int inChildWithFileLimit(long limit, const std::function<int()>& body) {
  return runChild({.body = body, .fileSizeLimit = limit}).exitCode;
}

class TallyWriteFailure : public kestrel::testing::InScratchDirectory {};

// What the child reports back, as bits of its exit code.
enum : int { kWriteFailed = 1, kStopped = 2, kMessageShown = 4 };

// The board is written before the child starts: the child's files cannot
// grow. The bulletin goes to a device, which no file size limit stops, so
// that the tally's failure is the one the screen shows last.
const TallyRunOptions kFailingBoard = {.ansiPath = "NONE", .plainPath = "/dev/null"};
void writeFailingBoard(const std::string& log) { writeTallyBoard(log, kFailingBoard); }

int failedRun(const char* failingFile) {
  const auto run = runTallyBoard(kFailingBoard);
  const std::string expectedMessage = std::string("Error Writing ") + failingFile;
  return (run.writeFailed ? kWriteFailed : 0) | (run.stopped ? kStopped : 0) |
         (run.screen.rowText(7).find(expectedMessage) != std::string::npos ? kMessageShown : 0);
}

std::string manyDownloads(int first, int names) {
  std::string log = callerRecord(std::to_string(first));
  for (int i = 0; i < names; ++i) log += downloadLine("N" + std::to_string(i) + ".ZIP");
  return log;
}

TEST_F(TallyWriteFailure, LaterRunKeepsTheOldTallyAndMarker) {
  const std::string log1 = logStart() + callerRecord("1") + downloadLine("A.ZIP");
  runTally(log1);
  const std::string oldTally = readFile(kTallyFile);
  const std::string oldMarker = readFile(kMarkerFile);
  const std::string log2 = log1 + manyDownloads(2, 400);

  writeFailingBoard(log2);
  const int outcome = inChildWithFileLimit(2048, [&] { return failedRun(kWorkingTallyFile); });
  EXPECT_EQ(outcome, kWriteFailed | kMessageShown);
  EXPECT_EQ(readFile(kTallyFile), oldTally);
  EXPECT_EQ(readFile(kMarkerFile), oldMarker);
  EXPECT_FALSE(fileExists(kPendingMarkerFile));

  // The next run, with room to write, counts those downloads once.
  runTally(log2);
  const auto tally = tallyOf(readFile(kTallyFile));
  ASSERT_EQ(tally.size(), 401u);
  EXPECT_EQ(tally[0], (NameCount{"A.ZIP", 1}));
  EXPECT_EQ(tally[400], (NameCount{"N399.ZIP", 1}));
}

// A first run stages its tally like a later run: one that cannot be
// written leaves no tally, so the next run is a first run again.
TEST_F(TallyWriteFailure, FirstRunStoresNoTallyAndNoMarker) {
  const std::string log = logStart() + manyDownloads(1, 400);
  writeFailingBoard(log);
  const int outcome = inChildWithFileLimit(2048, [&] { return failedRun(kWorkingTallyFile); });
  EXPECT_EQ(outcome, kWriteFailed | kMessageShown);
  EXPECT_FALSE(fileExists(kTallyFile));
  EXPECT_FALSE(fileExists(kMarkerFile));
  EXPECT_FALSE(fileExists(kPositionFile));
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

using namespace kestrel::testing;

class TallyKill : public TallyWriteFailure {};

// A later run is killed at a random moment, many times; each time the
// next run over the same log must give the uninterrupted tally and marker.
TEST_F(TallyKill, RunKilledAnywhereIsCountedOnceByTheNextRun) {
  std::vector<NameCount> big;
  for (int i = 0; i < 8000; ++i) big.push_back({"OLD" + std::to_string(i) + ".ZIP", 1});
  const std::string startTally = tallyBytes(big);
  std::string log = logStart();
  for (int n = 1; n <= 1000; ++n) {
    log += callerRecord(std::to_string(n)) + downloadLine("OLD" + std::to_string(n * 7) + ".ZIP") +
           downloadLine("NEW" + std::to_string(n % 300) + ".ZIP");
  }
  const auto reset = [&] {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      std::filesystem::remove_all(entry.path());
    }
    writeFile(kTallyFile, startTally);
    writeFile(kMarkerFile, "1\r\n");
  };
  // The shortest of three whole runs in a child, as the killed runs are.
  double runMs = 1e9;
  for (int i = 0; i < 3; ++i) {
    reset();
    const double started = monotonicSeconds();
    runChild({.body = [&] {
      runTally(log);
      return 0;
    }});
    runMs = std::min(runMs, (monotonicSeconds() - started) * 1e3);
  }
  const std::string wantTally = readFile(kTallyFile);
  const std::string wantMarker = readFile(kMarkerFile);
  ASSERT_NE(wantTally, startTally);

#if defined(__SANITIZE_ADDRESS__)
  constexpr int kKills = 15;  // each run is ten times slower there
#else
  constexpr int kKills = 50;
#endif
  int killed = 0, tallyReplacedWhenKilled = 0, stagedWhenKilled = 0;
  unsigned seed = 12345;
  for (int k = 0; k < kKills; ++k) {
    reset();
    seed = seed * 1103515245u + 12345u;
    // Half the kills anywhere in the run, half near its end, where the
    // tally and the marker are put in place.
    const double share = static_cast<double>((seed >> 8) % 1000) / 1000.0;
    const double delayMs = runMs * (k % 2 == 0 ? share : 0.85 + 0.25 * share);
    Child run({.body = [&] {
      runTally(log);
      return 0;
    }});
    sleepSeconds(delayMs / 1e3);
    run.kill();
    const bool wasKilled = run.wait().signal != 0;
    const std::string left = readFile(kTallyFile);
    ASSERT_TRUE(left == startTally || left == wantTally) << "kill " << k << ": tally not whole";
    if (wasKilled) {
      ++killed;
      if (left == wantTally) ++tallyReplacedWhenKilled;
      if (fileExists(kPendingMarkerFile)) ++stagedWhenKilled;
    }

    runTally(log);
    ASSERT_TRUE(readFile(kTallyFile) == wantTally) << "kill " << k << " after " << delayMs << " ms";
    ASSERT_EQ(readFile(kMarkerFile), wantMarker) << "kill " << k;
  }
  std::cout << "[ kills    ] " << killed << " of " << kKills << " runs killed; of those, "
            << stagedWhenKilled << " with the marker staged and " << tallyReplacedWhenKilled
            << " after the tally was replaced"
            << "; none counted twice or lost (run " << runMs << " ms)\n";
}

}  // namespace
}  // namespace kestrel
