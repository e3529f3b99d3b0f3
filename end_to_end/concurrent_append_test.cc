// The host goes on writing the caller log while kestrel reads it: caller
// records are appended during the run, whole or in writes that end in the
// middle of a line. The run must end at the end of the file that it
// meets, and the next run must tally the callers appended meanwhile
// exactly once: after both, the board is as after one uninterrupted run
// over the whole log.
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/hardening_board.h"
#include "testing/test_support.h"
#include "text/decimal.h"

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

// The host's writes while a run reads the log: each piece is one write,
// with a pause after it.
struct Appends {
  std::vector<std::string> pieces;
  double pause;
};

// Appends in batches of whole caller records.
Appends wholeRecords(int batch) {
  Appends appends{{}, 0.0002 * batch};
  for (int n = kAtStart + 1; n <= kAtStart + kAppended; n += batch)
    appends.pieces.push_back(callerLogText(n, n + batch - 1, kNames));
  return appends;
}

// The same text written so that every write ends inside the file name of
// a download line: whenever the run meets the end of the log, it is in
// the middle of a download line the host has not finished.
Appends cutInDownloadNames(int batch) {
  const std::string text = callerLogText(kAtStart + 1, kAtStart + kAppended, kNames);
  const std::string mark = "Downloaded C:\\FILES\\F";
  Appends appends{{}, 0.0002 * batch};
  size_t from = 0;
  int seen = 0;
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
    if (++seen % batch != 0) continue;
    const size_t cut = at + mark.size() + 1;
    appends.pieces.push_back(text.substr(from, cut - from));
    from = cut;
  }
  appends.pieces.push_back(text.substr(from));
  return appends;
}

TEST(ConcurrentAppend, CallersAppendedDuringARunAreTalliedOnceByTheNext) {
  const std::string fullLog = callerLogStart() + callerLogText(1, kAtStart + kAppended, kNames);
  TempDir twin;
  makeBoard(twin);
  writeFile(twin.file("CALLERS.LOG"), fullLog);
  ASSERT_EQ(runChild(kestrelIn(twin)).exitCode, 0);

  const struct {
    const char* what;
    Appends appends;
  } cases[] = {
      {"whole records, one at a time", wholeRecords(1)},
      {"whole records, 10 at a time", wholeRecords(10)},
      {"whole records, 50 at a time", wholeRecords(50)},
      {"writes that end in a download's name, 1 record each", cutInDownloadNames(1)},
      {"writes that end in a download's name, 10 records each", cutInDownloadNames(10)},
  };
  for (const auto& c : cases) {
    TempDir board;
    makeBoard(board);
    writeFile(board.file("CALLERS.LOG"), callerLogStart() + callerLogText(1, kAtStart, kNames));
    std::FILE* log = std::fopen(board.file("CALLERS.LOG").c_str(), "ab");
    ASSERT_NE(log, nullptr);
    std::setvbuf(log, nullptr, _IONBF, 0);
    Child run(kestrelIn(board));
    for (const std::string& piece : c.appends.pieces) {
      ASSERT_EQ(std::fwrite(piece.data(), 1, piece.size(), log), piece.size());
      sleepSeconds(c.appends.pause);
    }
    std::fclose(log);
    const ChildResult during = run.wait();
    ASSERT_EQ(during.exitCode, 0) << during.output;
    const int32_t reached = decimalValue(readFile(board.file("kestrel.dat")));
    EXPECT_GE(reached, kAtStart);
    EXPECT_LE(reached, kAtStart + kAppended);
    std::cout << "[ append   ] " << c.what << ": the run during the appends ended at caller "
              << reached << " of " << kAtStart + kAppended << "\n";

    const ChildResult next = runChild(kestrelIn(board));
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(readFile(board.file("kestally.dat")), readFile(twin.file("kestally.dat"))) << c.what;
    EXPECT_EQ(readFile(board.file("kestrel.dat")), readFile(twin.file("kestrel.dat"))) << c.what;
    for (const std::string& file : boardBulletins()) {
      if (!comparesAcrossRuns(file)) continue;
      EXPECT_EQ(readFile(board.file(file)), readFile(twin.file(file))) << c.what << ", " << file;
    }
  }
}

}  // namespace
}  // namespace kestrel::hardening
