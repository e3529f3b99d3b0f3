// Runs of kestrel that do not end as planned: a first run stopped by a
// signal or by a standard output that goes away, two runs started in one
// board at once, with and without a kill of either, a run killed after a
// rotation by rename, and kesorder run by hand during runs. After each, one more
// normal run must leave the tally of runs that were never disturbed: the
// true count, nothing lost, nothing doubled.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "board/state_files.h"
#include "testing/child_process.h"
#include "testing/hardening_board.h"
#include "testing/test_support.h"

namespace kestrel::hardening {
using namespace kestrel::testing;
namespace {

using testing::programPath;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

constexpr int kNames = 500;

std::string logUpTo(int last) { return callerLogStart() + callerLogText(1, last, kNames); }

// The tally of uninterrupted runs over the logs in turn.
std::string trueTally(const std::vector<int>& logEnds) {
  TempDir twin;
  writeBoard(twin.path(), logUpTo(logEnds.front()), 5);
  for (int end : logEnds) {
    writeFile(twin.file("CALLERS.LOG"), logUpTo(end));
    EXPECT_EQ(runChild(kestrelIn(twin)).exitCode, 0);
  }
  return readFile(twin.file("kestally.dat"));
}

double secondsOfARun(int logEnd) {
  TempDir timing;
  writeBoard(timing.path(), logUpTo(logEnd), 5);
  const double started = monotonicSeconds();
  EXPECT_EQ(runChild(kestrelIn(timing)).exitCode, 0);
  return monotonicSeconds() - started;
}

void expectTrueTallyAfterANormalRun(const TempDir& board, const std::string& want,
                                    const std::string& what) {
  const ChildResult normal = runChild(kestrelIn(board));
  ASSERT_EQ(normal.exitCode, 0) << what << ":\n" << normal.output;
  const std::string got = readFile(board.file("kestally.dat"));
  EXPECT_EQ(got, want) << what << ": a tally of " << got.size() << " bytes, " << want.size()
                       << " wanted";
}

TEST(TallyStops, AFirstRunStoppedByASignalLeavesTheNextRunTheTrueCount) {
  constexpr int kLogEnd = 6000;
  const std::string want = trueTally({kLogEnd});
  const double runSeconds = secondsOfARun(kLogEnd);
  std::mt19937 random(1224);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    int stopped = 0;
    for (int trial = 0; trial < 6; ++trial) {
      TempDir board;
      writeBoard(board.path(), logUpTo(kLogEnd), 5);
      Child child(kestrelIn(board));
      sleepSeconds(std::uniform_real_distribution<double>(0.0, 1.1)(random) * runSeconds);
      child.signalAlone(signal);
      if (child.wait().signal != 0) ++stopped;
      // The lock is held while a program the run started still works.
      waitForFreeRunLock(board.path());
      expectTrueTallyAfterANormalRun(
          board, want, std::string(strsignal(signal)) + ", trial " + std::to_string(trial));
    }
    std::cout << "[ stops    ] " << strsignal(signal) << ": " << stopped
              << " of 6 first runs stopped before their end\n";
  }
}

// "kestrel KESTREL.CFG S | head -1": the output goes away at once. The
// run is not killed in the middle of its commit; it ends with 1 and a
// message, and leaves a whole tally or none.
TEST(TallyStops, AFirstRunWhoseOutputGoesAwayIsNotKilled) {
  constexpr int kLogEnd = 3000;
  const std::string want = trueTally({kLogEnd});
  TempDir board;
  writeBoard(board.path(), logUpTo(kLogEnd), 5);
  ChildOptions options = kestrelIn(board);
  options.brokenOutput = true;
  const ChildResult broken = runChild(options);
  EXPECT_EQ(broken.signal, 0) << "killed by " << strsignal(broken.signal);
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.output.find("standard output"), std::string::npos) << broken.output;
  const std::string tally = readFile(board.file("kestally.dat"));
  EXPECT_TRUE(tally == want || tally == "<missing>") << tally.size() << " bytes";
  expectTrueTallyAfterANormalRun(board, want, "after the run whose output went away");
}

// Two runs at once over a grown log: one works, the other finds the lock
// (or starts after the first ended and finds nothing more to count).
TEST(TallyStops, TwoRunsAtOnceCountEachDownloadOnce) {
  constexpr int kBefore = 2000, kAfter = 6000;
  const std::string want = trueTally({kBefore, kAfter});
  const double runSeconds = secondsOfARun(kAfter);
  std::mt19937 random(77);
  int refused = 0;
  for (int trial = 0; trial < 12; ++trial) {
    TempDir board;
    writeBoard(board.path(), logUpTo(kBefore), 5);
    ASSERT_EQ(runChild(kestrelIn(board)).exitCode, 0);
    writeFile(board.file("CALLERS.LOG"), logUpTo(kAfter));
    Child first(kestrelIn(board));
    Child second(kestrelIn(board));
    // Half the trials kill one of the two at a random moment.
    const bool kill = trial % 2 == 1;
    if (kill) {
      sleepSeconds(std::uniform_real_distribution<double>(0.0, 1.1)(random) * runSeconds);
      (trial % 4 == 1 ? first : second).kill();
    }
    const ChildResult results[] = {first.wait(), second.wait()};
    waitForFreeRunLock(board.path());
    for (const ChildResult& r : results) {
      if (r.signal != 0) continue;
      if (r.exitCode == 1) {
        ++refused;
        EXPECT_NE(r.output.find("Another kestrel run is working in this directory"),
                  std::string::npos)
            << r.output;
      } else {
        EXPECT_EQ(r.exitCode, 0) << r.output;
      }
    }
    if (!kill) {
      EXPECT_EQ(readFile(board.file("kestally.dat")), want) << "trial " << trial;
    }
    expectTrueTallyAfterANormalRun(board, want, "trial " + std::to_string(trial));
  }
  std::cout << "[ at once  ] " << refused << " runs of 24 found the other one working\n";
  EXPECT_GT(refused, 0);
}

// The log renamed at a rotation, the host writing on in the renamed log
// and then in a new one; the run after it killed at random moments. Each
// kill is followed by a normal run, which must reach the count of a log
// that simply grew.
TEST(TallyStops, ARunKilledAfterARotationByRenameLeavesTheTrueCount) {
  constexpr int kBefore = 2000, kRenamed = 3000, kAfter = 4000;
  const std::string want = trueTally({kBefore, kAfter});
  const double runSeconds = secondsOfARun(kAfter);
  std::mt19937 random(1207);
  for (int trial = 0; trial < 8; ++trial) {
    TempDir board;
    writeBoard(board.path(), logUpTo(kBefore), 5);
    ASSERT_EQ(runChild(kestrelIn(board)).exitCode, 0);
    writeFile(board.file("CALLERS.LOG"), logUpTo(kRenamed));
    std::filesystem::rename(board.file("CALLERS.LOG"), board.file("CALLERS.LOG.20270102-043000"));
    writeFile(board.file("CALLERS.LOG"),
              callerLogStart() + callerLogText(kRenamed + 1, kAfter, kNames));
    Child run(kestrelIn(board));
    sleepSeconds(std::uniform_real_distribution<double>(0.0, 1.1)(random) * runSeconds);
    run.kill();
    run.wait();
    waitForFreeRunLock(board.path());
    expectTrueTallyAfterANormalRun(board, want, "trial " + std::to_string(trial));
  }
}

// kesorder run by hand, again and again, while runs over a growing log go
// on: it sorts only while no run holds the board's lock, so no run's new
// tally is ever put back to an older one.
// One night's kestrel run while kesorder is run by hand, again and again,
// on the board's tally. A kesorder that holds the board's lock when the
// run starts makes the run change nothing and end with 1, as any other
// holder of the lock does: the night is then run again, as the next night
// would, and counts what the refused run left. The exit code of the run
// that got through.
int runNightAgainstKesorder(const TempDir& board, int& refused, int& sorted, int& runsRefused) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    Child run(kestrelIn(board));
    for (int i = 0; i < 20; ++i) {
      const ChildResult byHand =
          runChild({.argv = {programPath("kesorder"), "kestally.dat"}, .directory = board.path()});
      if (byHand.exitCode == 1 &&
          byHand.output.find("A kestrel run is working on this board") != std::string::npos) {
        ++refused;
      } else if (byHand.exitCode == 0) {
        ++sorted;
      }
      sleepSeconds(0.005);
    }
    const ChildResult ran = run.wait();
    if (ran.exitCode != 1 || ran.output.find(kRunLockMessage) == std::string::npos)
      return ran.exitCode;
    ++runsRefused;
  }
  return -1;
}

TEST(TallyStops, KesorderByHandDuringRunsLosesNothing) {
  const std::vector<int> ends = {1000, 2500, 4000, 5500};
  const std::string want = trueTally(ends);
  TempDir board;
  writeBoard(board.path(), logUpTo(ends.front()), 5);
  int refused = 0, sorted = 0, runsRefused = 0;
  for (const int end : ends) {
    writeFile(board.file("CALLERS.LOG"), logUpTo(end));
    EXPECT_EQ(runNightAgainstKesorder(board, refused, sorted, runsRefused), 0);
  }
  waitForFreeRunLock(board.path());
  EXPECT_EQ(readFile(board.file("kestally.dat")), want);
  std::cout << "[ by hand  ] kesorder refused " << refused << " times, sorted " << sorted
            << " times; kestrel refused " << runsRefused << " times\n";
  EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace kestrel::hardening
