// The host goes on writing the caller log while kestrel reads it: whole
// caller records are appended during the run. The run must end at the end
// of the file that it meets, and the next run must tally the callers
// appended meanwhile exactly once: after both, the board is as after one
// uninterrupted run over the whole log.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "common/decimal.h"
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

constexpr int kNames = 2000;
constexpr int kBefore = 4000;    // the callers of the run that made the board
constexpr int kAtStart = 12000;  // the callers when the run starts
constexpr int kAppended = 2000;  // the callers the host adds during it

// A board that a whole run over callers 1 to kBefore left.
void makeBoard(const TempDir& dir) {
  writeBoard(dir.path(), callerLogStart() + callerLogText(1, kBefore, kNames), 50);
  ASSERT_EQ(runChild(kestrelIn(dir)).exitCode, 0);
}

TEST(ConcurrentAppend, CallersAppendedDuringARunAreTalliedOnceByTheNext) {
  const std::string fullLog = callerLogStart() + callerLogText(1, kAtStart + kAppended, kNames);
  TempDir twin;
  makeBoard(twin);
  writeFile(twin.file("CALLERS.LOG"), fullLog);
  ASSERT_EQ(runChild(kestrelIn(twin)).exitCode, 0);

  // Records appended in batches of one write each, with pauses between.
  for (const int batch : {1, 10, 50}) {
    TempDir board;
    makeBoard(board);
    writeFile(board.file("CALLERS.LOG"), callerLogStart() + callerLogText(1, kAtStart, kNames));
    std::FILE* log = std::fopen(board.file("CALLERS.LOG").c_str(), "ab");
    ASSERT_NE(log, nullptr);
    std::setvbuf(log, nullptr, _IONBF, 0);
    Child run(kestrelIn(board));
    for (int n = kAtStart + 1; n <= kAtStart + kAppended; n += batch) {
      const std::string records = callerLogText(n, n + batch - 1, kNames);
      ASSERT_EQ(std::fwrite(records.data(), 1, records.size(), log), records.size());
      sleepSeconds(0.0002 * batch);
    }
    std::fclose(log);
    const ChildResult during = run.wait();
    ASSERT_EQ(during.exitCode, 0) << during.output;
    const int32_t reached = decimalValue(readFile(board.file("kestrel.dat")));
    EXPECT_GE(reached, kAtStart);
    EXPECT_LE(reached, kAtStart + kAppended);
    std::cout << "[ append   ] batches of " << batch
              << ": the run during the appends ended at caller " << reached << " of "
              << kAtStart + kAppended << "\n";

    const ChildResult next = runChild(kestrelIn(board));
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(readFile(board.file("kestally.dat")), readFile(twin.file("kestally.dat")))
        << "batches of " << batch;
    EXPECT_EQ(readFile(board.file("kestrel.dat")), readFile(twin.file("kestrel.dat")));
    for (const std::string& file : boardBulletins()) {
      EXPECT_EQ(readFile(board.file(file)), readFile(twin.file(file))) << file;
    }
  }
}

}  // namespace
}  // namespace kestrel::hardening
