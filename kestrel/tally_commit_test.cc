// The tally, the resume marker and the resume position change together: a
// run stopped between any two steps of its end leaves files from which the
// next run counts every download exactly once, first runs and later runs
// alike, and a file that cannot be written leaves the last run's files.
#include "kestrel/tally_commit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "board/state_files.h"
#include "kestrel/tally_keeper.h"
#include "kestrel/test_tally_run.h"
#include "platform/files.h"

namespace kestrel {
namespace {

using namespace kestrel::testing;

class TallyCommit : public kestrel::testing::InScratchDirectory {};

const std::string kLog1 = logStart() + callerRecord("1") + downloadLine("A.ZIP") +
                          callerRecord("2") + downloadLine("B.ZIP");
const std::string kLog2 =
    kLog1 + callerRecord("3") + downloadLine("A.ZIP") + callerRecord("4") + downloadLine("C.ZIP");
const std::string kLog3 = kLog2 + callerRecord("5") + downloadLine("A.ZIP");

struct Snapshot {
  std::string tally, marker, position;
  bool operator==(const Snapshot&) const = default;
};
void PrintTo(const Snapshot& s, std::ostream* os) {
  *os << s.tally.size() << " tally bytes, marker " << s.marker << ", position " << s.position;
}

Snapshot snapshot() {
  return {readFile(kTallyFile), readFile(kMarkerFile),
          positionWithoutFileNumbers(readFile(kPositionFile))};
}

void clearDirectory() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::filesystem::remove_all(entry.path());
  }
}

// The files that a stop leaves, by the step the run had reached. Each
// letter names a file's content: 'o' the last run's, 'n' this run's, 'x'
// missing, 'p' partly written.
struct StopState {
  const char* what;
  char tally, working, marker, position, check, pendingPosition, pendingMarker;
};

constexpr StopState kStates[] = {
    {"working tally being written", 'o', 'p', 'o', 'o', 'x', 'x', 'x'},
    {"working tally written", 'o', 'n', 'o', 'o', 'x', 'x', 'x'},
    {"fingerprint being written", 'o', 'n', 'o', 'o', 'p', 'x', 'x'},
    {"fingerprint written", 'o', 'n', 'o', 'o', 'n', 'x', 'x'},
    {"position being staged", 'o', 'n', 'o', 'o', 'n', 'p', 'x'},
    {"position staged", 'o', 'n', 'o', 'o', 'n', 'n', 'x'},
    {"marker being staged", 'o', 'n', 'o', 'o', 'n', 'n', 'p'},
    {"marker staged, tally not replaced", 'o', 'n', 'o', 'o', 'n', 'n', 'n'},
    {"tally replaced", 'n', 'x', 'o', 'o', 'n', 'n', 'n'},
    {"position in place", 'n', 'x', 'o', 'n', 'n', 'x', 'n'},
    {"marker in place, fingerprint left", 'n', 'x', 'n', 'n', 'n', 'x', 'x'},
    {"done", 'n', 'x', 'n', 'n', 'x', 'x', 'x'},
};

// Puts the files of state s between the snapshots before and after a run.
void putStopState(const StopState& s, const Snapshot& before, const Snapshot& after) {
  const auto put = [](char which, const std::string& path, const std::string& oldBytes,
                      const std::string& newBytes, bool staged) {
    if (which == 'x' || (which == 'o' && oldBytes == "<missing>")) return;
    if (which == 'p') {
      // A staged file being written is under a temporary name beside it.
      writeFile(staged ? "." + path + ".kes-a1B2c3" : path,
                newBytes.substr(0, newBytes.size() / 2));
    } else {
      writeFile(path, which == 'o' ? oldBytes : newBytes);
    }
  };
  clearDirectory();
  put(s.tally, kTallyFile, before.tally, after.tally, false);
  put(s.working, kWorkingTallyFile, before.tally, after.tally, false);
  put(s.marker, kMarkerFile, before.marker, after.marker, false);
  put(s.position, kPositionFile, before.position, after.position, false);
  put(s.check, kMarkerCheckFile, "", tallyFingerprint(after.tally), true);
  put(s.pendingPosition, kPendingPositionFile, "", after.position, true);
  put(s.pendingMarker, kPendingMarkerFile, "", after.marker, true);
}

TEST_F(TallyCommit, EveryStopStateOfALaterRunGivesTheUninterruptedTally) {
  runTally(kLog1);
  const Snapshot old = snapshot();
  runTally(kLog2);
  const Snapshot fresh = snapshot();
  runTally(kLog3);
  const Snapshot third = snapshot();
  ASSERT_NE(old.tally, fresh.tally);
  ASSERT_NE(old.position, fresh.position);
  ASSERT_NE(fresh.tally, third.tally);
  for (const StopState& s : kStates) {
    putStopState(s, old, fresh);
    runTally(kLog2);
    EXPECT_EQ(snapshot(), fresh) << s.what;
    for (const char* staged : {kPendingMarkerFile, kPendingPositionFile, kMarkerCheckFile})
      EXPECT_FALSE(fileExists(staged)) << s.what << ": " << staged;
    runTally(kLog3);
    EXPECT_EQ(snapshot(), third) << s.what;
  }
}

// A first run is staged like a later run: stopped anywhere, it leaves no
// tally (the next run is a first run again) or the whole one with its
// marker and position.
TEST_F(TallyCommit, EveryStopStateOfAFirstRunGivesTheUninterruptedTally) {
  const Snapshot none{"<missing>", "<missing>", "<missing>"};
  runTally(kLog1);
  const Snapshot first = snapshot();
  runTally(kLog2);
  const Snapshot second = snapshot();
  for (const StopState& s : kStates) {
    putStopState(s, none, first);
    EXPECT_TRUE(s.tally == 'n' || !fileExists(kTallyFile)) << s.what;
    runTally(kLog1);
    EXPECT_EQ(snapshot(), first) << s.what;
    runTally(kLog2);
    EXPECT_EQ(snapshot(), second) << s.what;
  }
}

TEST_F(TallyCommit, RecoveryHappensAlsoWithoutADownloadsBulletin) {
  writeFile(kTallyFile, tallyBytes({{"A.ZIP", 2}}));
  writeFile(kMarkerFile, "1\r\n");
  writeFile(kMarkerCheckFile, tallyFingerprint(tallyBytes({{"A.ZIP", 2}})));
  writeFile(kPendingMarkerFile, "7\r\n");
  TallyKeeper keeper;
  StringSource log("");
  ASSERT_TRUE(keeper.prepare(false, log, "CALLERS.LOG").isOk());
  EXPECT_EQ(keeper.markerText(), "7");
  EXPECT_EQ(readFile(kMarkerFile), "7\r\n");
  EXPECT_FALSE(fileExists(kMarkerCheckFile));
}

TEST_F(TallyCommit, FingerprintThatDoesNotMatchDiscardsWhatIsStaged) {
  static const char* const kChecks[] = {"", "garbage\n", "15 0000000000000000\n", "<missing>"};
  for (const std::string check : kChecks) {
    writeFile(kTallyFile, tallyBytes({{"A.ZIP", 2}}));
    writeFile(kMarkerFile, "1\r\n");
    if (check != "<missing>") writeFile(kMarkerCheckFile, check);
    writeFile(kPendingMarkerFile, "7\r\n");
    writeFile(kPendingPositionFile, "KESPOS1 1 1 0 0\r\n");
    TallyKeeper keeper;
    StringSource log("");
    ASSERT_TRUE(keeper.prepare(false, log, "CALLERS.LOG").isOk());
    EXPECT_EQ(keeper.markerText(), "1") << check;
    EXPECT_FALSE(fileExists(kPositionFile)) << check;
    for (const char* staged : {kPendingMarkerFile, kPendingPositionFile, kMarkerCheckFile})
      EXPECT_FALSE(fileExists(staged)) << check << ": " << staged;
  }
}

TEST_F(TallyCommit, MarkerThatCannotBeStagedLeavesTheOldTallyInPlace) {
  runTally(kLog1);
  const Snapshot old = snapshot();
  // The staged marker's name is a link into a directory that does not exist.
  std::filesystem::create_symlink("no-such-directory/kestrel.new", "kestrel.new");
  const auto failed = runTally(kLog2);
  EXPECT_TRUE(failed.writeFailed);
  EXPECT_NE(failed.screen.rowText(7).find("Error Writing kestrel.new file"), std::string::npos)
      << "the file that failed is named";
  EXPECT_EQ(snapshot(), old);
  EXPECT_FALSE(fileExists(kMarkerCheckFile));
  EXPECT_FALSE(fileExists(kPendingPositionFile));

  std::filesystem::remove("kestrel.new");
  runTally(kLog2);
  EXPECT_EQ(tallyOf(snapshot().tally),
            (std::vector<NameCount>{{"A.ZIP", 2}, {"B.ZIP", 1}, {"C.ZIP", 1}}));
}

TEST_F(TallyCommit, WorkingTallyGoneAfterSortingIsAFailureThatKeepsTheOldTally) {
  runTally(kLog1);
  const Snapshot old = snapshot();
  TallyKeeper keeper;
  StringSource log(kLog2);
  ASSERT_TRUE(keeper.prepare(true, log, "CALLERS.LOG").isOk());
  keeper.atLine(kLog1.size(), false);
  keeper.callerRecord("9");
  keeper.downloadLine(downloadLine("NEW.ZIP"), false);
  ASSERT_TRUE(keeper.endPass(log, kLog2.size(), "CALLERS.LOG").isOk());
  ASSERT_TRUE(keeper.stageWorkingCopy().isOk());
  const Status sorted = keeper.sortWorkingCopy([](const std::string& path) {
    removeFile(path);
    return std::string();
  });
  EXPECT_EQ(sorted.kind(), Status::Kind::kWriteFailure);
  EXPECT_EQ(sorted.path(), kWorkingTallyFile);
  EXPECT_TRUE(keeper.stageMarker().isOk());
  EXPECT_TRUE(keeper.commit().isOk());
  EXPECT_EQ(snapshot(), old);
}

}  // namespace
}  // namespace kestrel
