// The files a run keeps between runs (kestally.dat, kestrel.dat,
// kestrel.pos, and for the links those the commit puts in place after
// them) and its working copy kestally.new. A signal during the
// pass takes the working copy with the other temporaries; a SIGKILL's is
// replaced and removed by the next run. The kept files follow the rule of
// the bulletins: the operator's own symbolic link is followed (its target
// replaced, the link kept), another user's link stops the run with the
// open failure; a failure of the commit names the file that failed. The
// link cases run as the board's own user, skipped where the system does
// not let the test switch users.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "testing/board_user.h"
#include "testing/child_process.h"
#include "testing/hardening_board.h"
#include "testing/test_support.h"

namespace kestrel::hardening {

using namespace kestrel::testing;
namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kKeptFiles = {"kestally.dat", "kestrel.dat", "kestrel.pos"};

// A board after a run over its first callers, with many more logged
// since, so that the next run's pass takes a while.
void writeGrownBoard(const TempDir& dir) {
  writeBoard(dir.path(), callerLogStart() + callerLogText(1, 200, 50), 5);
  ASSERT_EQ(runChild(kestrelIn(dir)).exitCode, 0);
  writeFile(dir.file("CALLERS.LOG"), callerLogStart() + callerLogText(1, 150000, 50));
}

std::vector<std::string> keptBytes(const TempDir& dir) {
  std::vector<std::string> bytes;
  for (const std::string& kept : kKeptFiles) bytes.push_back(readFile(dir.file(kept)));
  return bytes;
}

std::vector<std::string> temporariesIn(const TempDir& dir) {
  std::vector<std::string> found;
  for (const std::string& name : namesIn(dir)) {
    if (name.find(kTemporaryInfix) != std::string::npos || name == "kestally.new")
      found.push_back(name);
  }
  return found;
}

// Starts the run and signals it once the working copy exists: the run is
// in its pass then.
ChildResult signalledInThePass(const TempDir& dir, int number) {
  Child child(kestrelIn(dir));
  for (int tries = 0; tries < 20000 && !fs::exists(dir.file("kestally.new")); ++tries)
    ::usleep(100);
  child.signal(number);
  ChildResult result = child.wait();
  while (::waitpid(-child.pid(), nullptr, 0) > 0 || errno == EINTR) {
  }
  return result;
}

TEST(KeptFiles, ASignalInThePassLeavesNoWorkingCopyAndAKillsGoesWithTheNextRun) {
  for (const int number : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
    const std::string name = strsignal(number);
    TempDir dir;
    writeGrownBoard(dir);
    const std::vector<std::string> before = keptBytes(dir);
    const ChildResult result = signalledInThePass(dir, number);
    EXPECT_EQ(result.signal, number) << name << ": exit code " << result.exitCode << "\n"
                                     << result.output;
    EXPECT_EQ(keptBytes(dir), before) << name;
    if (number != SIGKILL) {
      EXPECT_EQ(temporariesIn(dir), std::vector<std::string>{}) << name;
      continue;
    }
    EXPECT_TRUE(fs::exists(dir.file("kestally.new"))) << "nothing runs after a SIGKILL";
    const ChildResult next = runChild(kestrelIn(dir));
    EXPECT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(temporariesIn(dir), std::vector<std::string>{}) << "after the next run";
  }
}

enum class Planted { kOwnLinks, kRootsLink, kPositionDirectory };

struct LinkCase {
  const char* name;
  Planted planted;
  std::string kept;  // the kept file planted (kOwnLinks: all three)
  int exitCode;
  std::string message;  // on standard error, with its reason line
};

TEST(KeptFiles, OwnLinksAreFollowedAnotherUsersStopTheRunAndAFailureNamesItsFile) {
  const std::string foreign =
      "file for Output ...... Aborting!\nA symbolic link of another user's: not followed\n";
  const LinkCase cases[] = {
      {"own links", Planted::kOwnLinks, "", 0, ""},
      {"root's link as the tally", Planted::kRootsLink, "kestally.dat", 1,
       "Error Opening kestally.dat " + foreign},
      {"root's link as the marker", Planted::kRootsLink, "kestrel.dat", 1,
       "Error Opening kestrel.dat " + foreign},
      {"root's link as the position", Planted::kRootsLink, "kestrel.pos", 1,
       "Error Opening kestrel.pos " + foreign},
      // The files the commit puts in place after the tally: refused only
      // then, the tally would be replaced and every later run stopped.
      {"root's link as the pass state", Planted::kRootsLink, "kestrel.pas", 1,
       "Error Opening kestrel.pas " + foreign},
      {"root's link as the uploads rows", Planted::kRootsLink, "kestrel.ura", 1,
       "Error Opening kestrel.ura " + foreign},
      {"root's link as the bulletin record", Planted::kRootsLink, "kestrel.bul", 1,
       "Error Opening kestrel.bul " + foreign},
      {"root's link as the waiting runs", Planted::kRootsLink, "kestrel.run", 1,
       "Error Opening kestrel.run " + foreign},
      {"a directory as the position", Planted::kPositionDirectory, "kestrel.pos", 1,
       "Error Opening kestrel.pos file for Output ...... Aborting!\nIs a directory\n"},
  };
  for (const LinkCase& c : cases) {
    TempDir dir;
    writeBoard(dir.path(), callerLogStart() + callerLogText(1, 20, 10), 5);
    ASSERT_EQ(runChild(kestrelIn(dir)).exitCode, 0);
    writeFile(dir.file("CALLERS.LOG"), callerLogStart() + callerLogText(1, 40, 10));
    fs::create_directory(dir.file("kept"));
    for (const std::string& kept : kKeptFiles) {
      if (c.planted == Planted::kPositionDirectory) break;
      if (c.planted == Planted::kRootsLink && kept != c.kept) continue;
      fs::rename(dir.file(kept), dir.file("kept/" + kept));
      fs::create_symlink("kept/" + kept, dir.file(kept));
    }
    if (c.planted == Planted::kRootsLink && !fs::is_symlink(dir.file(c.kept))) {
      // A kept file that the first run left out (no runs wait) is linked
      // all the same: the target is an empty file.
      if (fs::exists(dir.file(c.kept)))
        fs::rename(dir.file(c.kept), dir.file("kept/" + c.kept));
      else
        writeFile(dir.file("kept/" + c.kept), "");
      fs::create_symlink("kept/" + c.kept, dir.file(c.kept));
    }
    if (c.planted == Planted::kPositionDirectory) {
      fs::remove(dir.file("kestrel.pos"));
      fs::create_directory(dir.file("kestrel.pos"));
    }
    giveToBoardUser(dir);
    if (c.planted == Planted::kRootsLink) {
      ASSERT_EQ(::lchown(dir.file(c.kept).c_str(), 0, 0), 0);
    }
    const std::vector<std::string> before = keptBytes(dir);
    ChildOptions run = kestrelIn(dir);
    run.user = kBoardUser;
    run.separateError = true;
    const ChildResult result = runChild(run);
    if (result.exitCode == kUserSwitchRefused) {
      std::cout << "[  SKIPPED ] " << c.name << ": the system refused to switch to uid "
                << kBoardUser << "\n";
      continue;
    }
    EXPECT_EQ(result.exitCode, c.exitCode) << c.name << ":\n" << result.error;
    if (c.planted == Planted::kOwnLinks) {
      for (size_t i = 0; i < kKeptFiles.size(); ++i) {
        const std::string& kept = kKeptFiles[i];
        EXPECT_TRUE(fs::is_symlink(dir.file(kept))) << c.name << ": " << kept << " link kept";
        EXPECT_NE(readFile(dir.file("kept/" + kept)), before[i]) << c.name << ": " << kept;
      }
      EXPECT_EQ(result.error, "") << c.name;
      continue;
    }
    EXPECT_NE(result.error.find(c.message), std::string::npos) << c.name << ":\n" << result.error;
    EXPECT_EQ(result.error.find("kestrel.dat file for Output"),
              c.kept == "kestrel.dat" ? result.error.find("kestrel.dat file for Output")
                                      : std::string::npos)
        << c.name << ": names another file\n"
        << result.error;
    if (c.planted == Planted::kRootsLink) {
      EXPECT_TRUE(fs::is_symlink(dir.file(c.kept))) << c.name;
      EXPECT_EQ(keptBytes(dir), before) << c.name << ": nothing kept changed";
      // The check says beforehand that the run would stop.
      ChildOptions check = run;
      check.argv = {programPath("kestrel"), "--check", "KESTREL.CFG"};
      const ChildResult checked = runChild(check);
      EXPECT_EQ(checked.exitCode, 1) << c.name << ":\n" << checked.output;
      EXPECT_NE(checked.output.find("PROBLEM " + c.kept +
                                    ": A symbolic link of another user's: not followed; a run "
                                    "would stop on it\n"),
                std::string::npos)
          << c.name << ":\n"
          << checked.output;
    }
  }
}

}  // namespace
}  // namespace kestrel::hardening
