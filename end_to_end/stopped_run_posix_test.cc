// Runs that stop part-way, and readers during a run. A run ended by
// SIGINT, SIGTERM or SIGHUP at any moment leaves each bulletin as it was
// or, once it was finished, as the run made it, whole, and no temporary
// file; one that stops on a failure (a tally that cannot be created, a
// full filesystem) leaves every bulletin byte for byte as it was. A
// reader sampling the bulletins all through a run sees only the old or
// the new content, whole.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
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

using Files = std::map<std::string, std::string>;

std::vector<std::string> outputs() {
  std::vector<std::string> files = boardBulletins();
  files.push_back("kesrecnt.log");
  return files;
}

Files outputsIn(const std::string& directory) {
  Files files;
  for (const std::string& file : outputs()) files[file] = readFile(directory + "/" + file);
  return files;
}

// The files of two runs that compare (comparesAcrossRuns).
Files comparable(Files files) {
  std::erase_if(files, [](const auto& file) { return !comparesAcrossRuns(file.first); });
  return files;
}

// Every temporary file of a replacement anywhere under directory.
std::vector<std::string> temporariesUnder(const std::string& directory) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    const std::string name = entry.path().filename().string();
    if (name.find(kTemporaryInfix) != std::string::npos) found.push_back(entry.path().string());
  }
  return found;
}

// A companion that kestrel had just started when the signal came may go
// on after kestrel's end (it was started after the signal reached the
// group). This process adopts such orphans, and this waits for the last
// of the group, so that the board is looked at when nothing writes it.
void waitForTheGroup(const Child& child) {
  while (::waitpid(-child.pid(), nullptr, 0) > 0 || errno == EINTR) {
  }
}

constexpr int kFirstCallers = 2000;
constexpr int kAllCallers = 12000;
constexpr int kNames = 1500;

// A board after a run over its first callers, with more callers logged
// since: "old" holds that run's bulletins, "new" those of a whole run
// over the grown log.
class GrownBoard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    writeBoard(pristine_.path(), callerLogStart() + callerLogText(1, kFirstCallers, kNames), 300);
    ASSERT_EQ(runChild(kestrelIn(pristine_.path())).exitCode, 0);
    old_ = outputsIn(pristine_.path());
    writeFile(pristine_.file("CALLERS.LOG"),
              callerLogStart() + callerLogText(1, kAllCallers, kNames));
    writeFile(pristine_.file("SFUSERS.DAT"), userFileBytes(5000));
    writeFile(pristine_.file("CNACT.LOG"), sampleNetMailLog() + sampleNetMailLog());
    TempDir twin;
    copyBoard(twin.path());
    const double started = monotonicSeconds();
    ASSERT_EQ(runChild(kestrelIn(twin.path())).exitCode, 0);
    runSeconds_ = monotonicSeconds() - started;
    new_ = outputsIn(twin.path());
    // The net-mail bulletin may come out the same; the others must differ
    // for a mix of old and new to show.
    int changed = 0;
    for (const auto& [file, bytes] : new_) changed += bytes != old_[file] ? 1 : 0;
    ASSERT_GE(changed, static_cast<int>(new_.size()) - 2);
  }

  void copyBoard(const std::string& to) const {
    std::filesystem::copy(pristine_.path(), to,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }

  // Each output as before the run or as a whole run makes it; counts
  // those that are new (and differ from the old).
  int expectOldOrNew(const std::string& directory, const std::string& when) {
    int fresh = 0;
    for (const auto& [file, bytes] : comparable(outputsIn(directory))) {
      if (bytes == new_[file]) {
        fresh += bytes != old_[file] ? 1 : 0;
        continue;
      }
      EXPECT_EQ(bytes, old_[file])
          << when << ": " << file << " is neither old nor new (" << bytes.size() << " bytes)";
    }
    EXPECT_EQ(temporariesUnder(directory), std::vector<std::string>{}) << when;
    return fresh;
  }

  TempDir pristine_;
  Files old_;
  Files new_;
  double runSeconds_ = 0;
};

TEST_F(GrownBoard, ASignalAtAnyMomentLeavesEachBulletinOldOrNewAndNoTemporaryFile) {
  int stoppedEarly = 0;
  for (const int number : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction ours {};
    ::sigaction(number, nullptr, &ours);
    if (ours.sa_handler == SIG_IGN) {
      std::cout << "[ skipped  ] " << strsignal(number) << " is ignored by this test run\n";
      continue;
    }
    for (const double share : {0.05, 0.2, 0.4, 0.6, 0.8, 0.95}) {
      TempDir board;
      copyBoard(board.path());
      Child child(kestrelIn(board.path()));
      sleepSeconds(share * runSeconds_);
      child.signal(number);
      const ChildResult result = child.wait();
      waitForTheGroup(child);
      const std::string when = std::string(strsignal(number)) + " at " + std::to_string(share) +
                               " of the run (ended by signal " + std::to_string(result.signal) +
                               ", exit code " + std::to_string(result.exitCode) + "):\n" +
                               result.output;
      if (result.signal == number && expectOldOrNew(board.path(), when) == 0) ++stoppedEarly;
      if (result.signal != number) expectOldOrNew(board.path(), when);
    }
  }
  EXPECT_GT(stoppedEarly, 0) << "no signal landed before the bulletins were put in place";
}

TEST_F(GrownBoard, TheTemporaryFilesOfAKilledRunGoWithTheNextRun) {
  int leftBehind = 0;
  for (const double share : {0.3, 0.6, 0.9}) {
    TempDir board;
    copyBoard(board.path());
    Child child(kestrelIn(board.path()));
    sleepSeconds(share * runSeconds_);
    child.kill();
    child.wait();
    waitForTheGroup(child);
    leftBehind += static_cast<int>(temporariesUnder(board.path()).size());
    ASSERT_EQ(runChild(kestrelIn(board.path())).exitCode, 0);
    EXPECT_EQ(comparable(outputsIn(board.path())), comparable(new_)) << "killed at " << share;
    EXPECT_EQ(temporariesUnder(board.path()), std::vector<std::string>{}) << "killed at " << share;
  }
  EXPECT_GT(leftBehind, 0) << "no kill landed while a bulletin was being written";
}

TEST_F(GrownBoard, ARunThatStopsOnAFailureLeavesEveryBulletinAsItWas) {
  const struct {
    const char* what;
    bool readOnlyBoard;  // the tally cannot be created; out/ stays writable
    size_t freeBytes;    // out/ on a tmpfs with this much room left
  } cases[] = {
      {"a tally that cannot be created", true, 1 << 20},
      {"a full filesystem", false, 0},
  };
  for (const auto& c : cases) {
    TempDir board;
    copyBoard(board.path());
    std::optional<TestMount> readOnly;
    if (c.readOnlyBoard) {
      readOnly.emplace(TestMount::readOnly(board.path()));
      if (!readOnly->mounted()) GTEST_SKIP() << "no read-only bind: " << readOnly->error();
    }
    const TestMount out = TestMount::smallFilesystem(board.file("out"), 1 << 20);
    if (!out.mounted()) GTEST_SKIP() << "no filesystem for out/: " << out.error();
    for (const auto& [file, bytes] : old_) {
      if (file.rfind("out/", 0) == 0) writeFile(board.file(file), bytes);
    }
    if (c.freeBytes == 0) {
      // Filled to the last block.
      const std::string block(4096, 'f');
      FILE* filler = std::fopen(board.file("out/filler").c_str(), "wb");
      ASSERT_NE(filler, nullptr);
      while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
             std::fflush(filler) == 0) {
      }
      std::fclose(filler);
    }
    const ChildResult result = runChild(kestrelIn(board.path()));
    EXPECT_EQ(result.exitCode, 1) << c.what << ":\n" << result.output;
    // Every bulletin; kesrecnt.log lies in the board's own directory.
    for (const std::string& file : boardBulletins())
      EXPECT_EQ(readFile(board.file(file)), old_[file]) << c.what << ": " << file;
    EXPECT_EQ(temporariesUnder(board.path()), std::vector<std::string>{}) << c.what;
  }
}

TEST_F(GrownBoard, AReaderDuringTheRunSeesOnlyOldOrNewBulletinsWhole) {
  TempDir board;
  copyBoard(board.path());
  std::atomic<bool> running{true};
  std::atomic<int> samples{0};
  std::atomic<int> torn{0};
  std::string firstTorn;
  std::thread reader([&] {
    while (running) {
      for (const std::string& file : boardBulletins()) {
        const std::string bytes = readFile(board.file(file));
        ++samples;
        if (bytes != old_[file] && bytes != new_[file] && comparesAcrossRuns(file) && torn++ == 0)
          firstTorn = file + " (" + std::to_string(bytes.size()) + " bytes)";
      }
    }
  });
  const ChildResult result = runChild(kestrelIn(board.path()));
  running = false;
  reader.join();
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(torn, 0) << "first seen part-way: " << firstTorn;
  EXPECT_GT(samples, 10 * static_cast<int>(boardBulletins().size()));
  EXPECT_EQ(comparable(outputsIn(board.path())), comparable(new_));
}

}  // namespace
}  // namespace kestrel::hardening
