// The tally and the resume marker change together: a run stopped between
// any two steps of its end leaves files from which the next run counts
// every download exactly once, and a tally that cannot be written leaves
// the old tally and marker in place.
#include "kestrel/tally_commit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "kestrel/resume_marker.h"
#include "kestrel/tally_files.h"
#include "kestrel/tally_run_for_tests.h"
#include "common/files.h"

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
  std::string tally, marker;
};

Snapshot snapshot() { return {readFile(kTallyFile), readFile(kMarkerFile)}; }

void clearDirectory() {
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    std::filesystem::remove_all(entry.path());
  }
}

void put(const char* path, const std::string& bytes) {
  if (bytes != "<missing>") writeFile(path, bytes);
}

// The files that a stop leaves, by the step the run had reached.
struct StopState {
  const char* what;
  // Each value names the file's content: 'o' old, 'n' new, 'x' missing,
  // 'p' partly written.
  char tally, working, marker, check, pending;
};

TEST_F(TallyCommit, EveryStopStateOfALaterRunGivesTheUninterruptedTally) {
  // The uninterrupted runs, first over kLog1, then kLog2, then kLog3.
  runTally(kLog1);
  const Snapshot old = snapshot();
  runTally(kLog2);
  const Snapshot fresh = snapshot();
  runTally(kLog3);
  const Snapshot third = snapshot();
  ASSERT_NE(old.tally, fresh.tally);
  ASSERT_NE(fresh.tally, third.tally);

  static const StopState kStates[] = {
      {"working tally being written", 'o', 'p', 'o', 'x', 'x'},
      {"working tally written", 'o', 'n', 'o', 'x', 'x'},
      {"fingerprint being written", 'o', 'n', 'o', 'p', 'x'},
      {"fingerprint written", 'o', 'n', 'o', 'n', 'x'},
      {"marker staged, tally not replaced", 'o', 'n', 'o', 'n', 'n'},
      {"marker being staged", 'o', 'n', 'o', 'n', 'p'},
      {"tally replaced", 'n', 'x', 'o', 'n', 'n'},
      {"marker in place, fingerprint left", 'n', 'x', 'n', 'n', 'x'},
      {"done", 'n', 'x', 'n', 'x', 'x'},
  };
  const auto content = [&](char which, const std::string& oldBytes, const std::string& newBytes) {
    switch (which) {
      case 'o':
        return oldBytes;
      case 'n':
        return newBytes;
      case 'p':
        return newBytes.substr(0, newBytes.size() / 2);
      default:
        return std::string("<missing>");
    }
  };
  for (const auto& s : kStates) {
    clearDirectory();
    put(kTallyFile, content(s.tally, old.tally, fresh.tally));
    put(kWorkingTallyFile, content(s.working, old.tally, fresh.tally));
    put(kMarkerFile, content(s.marker, old.marker, fresh.marker));
    // A file being written is still under its temporary name.
    const std::string check = tallyFingerprint(fresh.tally);
    put(s.check == 'p' ? "kestrel.chk.partial" : kMarkerCheckFile, content(s.check, "", check));
    put(s.pending == 'p' ? "kestrel.new.partial" : kPendingMarkerFile,
        content(s.pending, "", fresh.marker));

    runTally(kLog2);
    EXPECT_EQ(tallyOf(readFile(kTallyFile)), tallyOf(fresh.tally)) << s.what;
    EXPECT_EQ(readFile(kMarkerFile), fresh.marker) << s.what;
    EXPECT_FALSE(fileExists(kPendingMarkerFile)) << s.what;
    EXPECT_FALSE(fileExists(kMarkerCheckFile)) << s.what;
    runTally(kLog3);
    EXPECT_EQ(tallyOf(readFile(kTallyFile)), tallyOf(third.tally)) << s.what;
  }
}

TEST_F(TallyCommit, StopAfterAFirstRunStagedItsMarker) {
  runTally(kLog1);
  const Snapshot first = snapshot();
  runTally(kLog2);
  const Snapshot second = snapshot();
  clearDirectory();
  writeFile(kTallyFile, first.tally);
  writeFile(kMarkerCheckFile, tallyFingerprint(first.tally));
  writeFile(kPendingMarkerFile, first.marker);
  runTally(kLog2);
  EXPECT_EQ(snapshot().tally, second.tally);
  EXPECT_EQ(snapshot().marker, second.marker);
}

TEST_F(TallyCommit, RecoveryHappensAlsoWithoutADownloadsBulletin) {
  writeFile(kTallyFile, tallyBytes({{"A.ZIP", 2}}));
  writeFile(kMarkerFile, "1\r\n");
  writeFile(kMarkerCheckFile, tallyFingerprint(tallyBytes({{"A.ZIP", 2}})));
  writeFile(kPendingMarkerFile, "7\r\n");
  ScreenConsole console;
  RunState state(console);
  readResumeMarker(state);
  EXPECT_EQ(state.resumeMarkerText, "7");
  EXPECT_EQ(readFile(kMarkerFile), "7\r\n");
  EXPECT_FALSE(fileExists(kMarkerCheckFile));
}

TEST_F(TallyCommit, FingerprintThatDoesNotMatchDiscardsTheStagedMarker) {
  static const char* const kChecks[] = {"", "garbage\n", "15 0000000000000000\n"};
  for (const char* check : kChecks) {
    writeFile(kTallyFile, tallyBytes({{"A.ZIP", 2}}));
    writeFile(kMarkerFile, "1\r\n");
    writeFile(kMarkerCheckFile, check);
    writeFile(kPendingMarkerFile, "7\r\n");
    ScreenConsole console;
    RunState state(console);
    readResumeMarker(state);
    EXPECT_EQ(state.resumeMarkerText, "1") << check;
    EXPECT_FALSE(fileExists(kPendingMarkerFile)) << check;
    EXPECT_FALSE(fileExists(kMarkerCheckFile)) << check;
  }
}

TEST_F(TallyCommit, MarkerThatCannotBeStagedLeavesTheOldTallyInPlace) {
  runTally(kLog1);
  const Snapshot old = snapshot();
  // The staged marker's name is a link into a directory that does not exist.
  std::filesystem::create_symlink("no-such-directory/kestrel.new", "kestrel.new");
  const auto failed = runTally(kLog2);
  EXPECT_TRUE(failed.writeFailed);
  EXPECT_NE(failed.screen.rowText(7).find("Error Writing kestrel.dat file"), std::string::npos);
  EXPECT_EQ(snapshot().tally, old.tally);
  EXPECT_EQ(snapshot().marker, old.marker);
  EXPECT_FALSE(fileExists(kMarkerCheckFile));

  std::filesystem::remove("kestrel.new");
  runTally(kLog2);
  EXPECT_EQ(tallyOf(snapshot().tally),
            (std::vector<NameCount>{{"A.ZIP", 2}, {"B.ZIP", 1}, {"C.ZIP", 1}}));
}

TEST_F(TallyCommit, WorkingTallyGoneAfterSortingIsAFailureThatKeepsTheOldTally) {
  runTally(kLog1);
  const Snapshot old = snapshot();
  ScreenConsole console;
  RunState state(console);
  ASSERT_TRUE(prepareDownloadTally(state).isOk());
  readResumeMarker(state);
  state.tally.tallyActive = true;
  state.currentCallerNumber = 9;
  state.lastCallerNumberText = "9";
  tallyDownloadLine(state, downloadLine("NEW.ZIP"));
  ASSERT_TRUE(saveWorkingTally(state));
  EXPECT_FALSE(sortWorkingTally(state, [](const std::string& path) { removeFile(path); }));
  EXPECT_TRUE(state.writeFailed);
  EXPECT_NE(console.screen().rowText(7).find("Error Writing kestally.new file"), std::string::npos);
  EXPECT_TRUE(storeResumeMarker(state));
  EXPECT_EQ(snapshot().tally, old.tally);
  EXPECT_EQ(snapshot().marker, old.marker);
}

}  // namespace
}  // namespace kestrel
