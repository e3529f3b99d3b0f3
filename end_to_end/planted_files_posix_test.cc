// A board directory that another local user can write, and a run as
// root: links and files that user plants at the names the suite writes.
// A link of theirs is never followed, neither at the final name nor at a
// directory on the way (the open fails and the file it names is
// untouched); a file of theirs is replaced by one of root's that nobody
// else may write; a twin that differs only in case from the host's name
// under the drive map is refused, not picked. The planting is done by a
// second user (uid 4321) in a child process; those tests are skipped
// where the system does not let it switch. A directory that anybody may
// write without the sticky bit is refused whoever planted what.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/directories.h"
#include "platform/files.h"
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

// Each test builds a fresh temporary board, puts something hostile or a chosen mode on it, runs
// one built program there as a child, and judges the exit code, the printed reason and what is
// left on disk. Planting goes through asOtherUser, so the test process keeps its own identity and
// can go on to the next case. The umask is the one setting the tests share with the programs they
// start, so a test that sets it puts the saved value back afterwards.
constexpr uid_t kOtherUser = 4321;

// Runs plant as the other user; false when the switch is refused.
bool asOtherUser(const std::function<bool()>& plant) {
  // The switch happens in a child because a root process that has called setuid cannot get its
  // identity back, and the cases that follow need it.
  const ChildResult planted = runChild({.body = [&] {
    // Groups and gid go before the uid: once setuid has succeeded, the process may no longer
    // change either, and would keep root's groups.
    if (::setgroups(0, nullptr) != 0 || ::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
      return 2;
    return plant() ? 0 : 1;
  }});
  // Only 0 counts as planted; a refused switch (2) and a plant that failed (1) both come back as
  // false.
  return planted.exitCode == 0;
}

// lstat describes a link itself, not the file it names, so the checks on owner and type hold for
// the planted name. A failure is recorded and the test goes on.
struct stat statOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

// A small board in which anybody may make names, sticky as /tmp is (one
// that is not sticky is refused outright, see UnsafeDirectories).
void openBoard(const TempDir& board) {
  // The explicit chmod calls give exactly 01777 whatever the umask. Both directories need it,
  // since names are planted in out/ and, for kesrecnt.log, in the board itself.
  writeBoard(board.path(), callerLogStart() + callerLogText(1, 20, 10), 5);
  ::chmod(board.path().c_str(), 01777);
  ::chmod(board.file("out").c_str(), 01777);
}

// The program runs inside the board, so the relative names in its configuration and in its
// messages refer to that directory.
ChildResult runIn(const TempDir& board, const std::string& program) {
  std::vector<std::string> argv = {programPath(program), "KESTREL.CFG"};
  if (program == "kestrel") argv.push_back("S");
  return runChild({.argv = argv, .directory = board.path()});
}

// Only the last component of each path is searched, so an infix in the name of a parent directory
// does not count. The iterator does not descend into linked directories.
std::vector<std::string> temporariesIn(const std::string& directory) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    if (entry.path().filename().string().find(kTemporaryInfix) != std::string::npos)
      found.push_back(entry.path().string());
  }
  return found;
}

TEST(PlantedFiles, ALinkOfAnotherUserIsNeverFollowed) {
  const struct {
    std::string program;
    std::string name;  // where the link is planted, as the message shows it
  } cases[] = {
      {"kestrel", "out/STA.ANS"},   {"kestrel", "out/UPL.TXT"},  {"kestrel", "out/DL.ANS"},
      {"kestrel", "out/NET.TXT"},   {"kesfresh", "out/NEW.ANS"}, {"kesrecnt", "out/LAST.TXT"},
      {"kesrecnt", "kesrecnt.log"},
  };
  for (const auto& c : cases) {
    TempDir board;
    TempDir vault;
    openBoard(board);
    const std::string secret = vault.file("secret");
    writeFile(secret, "root only");
    ::chmod(secret.c_str(), 0600);
    const std::string planted = board.file(c.name);
    // A symbolic link is only stored text, so the other user can point one at a file of mode 0600
    // that they could never open.
    if (!asOtherUser([&] { return ::symlink(secret.c_str(), planted.c_str()) == 0; }))
      GTEST_SKIP() << "the system refused to switch to uid " << kOtherUser;
    // The owner matters: a link of the operator's own may be followed, so this makes sure that the
    // case tests the refusal.
    ASSERT_EQ(statOf(planted).st_uid, kOtherUser);

    const ChildResult result = runIn(board, c.program);
    EXPECT_EQ(result.exitCode, 1) << c.name << ":\n" << result.output;
    EXPECT_NE(result.output.find("Error Opening " + c.name + " file for Output ...... Aborting!"),
              std::string::npos)
        << c.name << ":\n"
        << result.output;
    // A program running as root has the right to write this file, so permissions alone would not
    // stop it from truncating the file through the link.
    EXPECT_EQ(readFile(secret), "root only") << c.name;
    EXPECT_EQ(statOf(secret).st_mode & 0777, 0600u) << c.name;
    // The link is still there: the name was refused, not replaced as a plain file would be.
    EXPECT_TRUE(S_ISLNK(statOf(planted).st_mode)) << c.name;
    EXPECT_EQ(temporariesIn(board.path()), std::vector<std::string>{}) << c.name;
  }
}

TEST(PlantedFiles, AFileOfAnotherUserIsReplacedByOneNobodyElseMayWrite) {
  const struct {
    std::string program;
    std::string name;
  } cases[] = {
      {"kestrel", "out/STA.TXT"},   {"kestrel", "out/UPL.ANS"},   {"kesfresh", "out/NEW.TXT"},
      {"kesrecnt", "out/LAST.ANS"}, {"kesrecnt", "kesrecnt.log"},
  };
  // A fixed mask keeps the modes of the programs' outputs independent of the shell that started
  // the tests.
  const mode_t savedMask = ::umask(022);
  for (const auto& c : cases) {
    TempDir board;
    openBoard(board);
    const std::string planted = board.file(c.name);
    const bool switched = asOtherUser([&] {
      ::umask(0);
      // O_EXCL makes sure the file is new and so belongs to the other user. With the mask cleared
      // in the child it gets the full 0666; under 022 it would be 0644 and the mode check below
      // would fail.
      const int fd = ::open(planted.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
      return fd >= 0 && ::close(fd) == 0;
    });
    // GTEST_SKIP returns from the test, so the mask has to be restored first.
    if (!switched) {
      ::umask(savedMask);
      GTEST_SKIP() << "the system refused to switch to uid " << kOtherUser;
    }
    ASSERT_EQ(statOf(planted).st_mode & 0777, 0666u);

    const ChildResult result = runIn(board, c.program);
    EXPECT_EQ(result.exitCode, 0) << c.name << ":\n" << result.output;
    // Truncating and rewriting the planted file would keep uid 4321 and mode 0666, so the new
    // owner and mode show that it was replaced.
    const struct stat after = statOf(planted);
    EXPECT_TRUE(S_ISREG(after.st_mode)) << c.name;
    EXPECT_EQ(after.st_uid, ::geteuid()) << c.name;
    // 0022 holds the write bits of group and others: 0644 & 0022 is 0, while the planted 0666
    // would leave 0022.
    EXPECT_EQ(after.st_mode & 0022, 0u)
        << c.name << ": writable by others, mode " << std::oct << (after.st_mode & 0777);
    EXPECT_FALSE(readFile(planted).empty()) << c.name;
  }
  ::umask(savedMask);
}

// The first output that each program opens, as its message names it.
struct FirstOutput {
  std::string program;
  std::string name;
};
const FirstOutput kFirstOutputs[] = {
    {"kestrel", "out/STA.ANS"}, {"kesfresh", "out/NEW.ANS"}, {"kesrecnt", "out/LAST.ANS"}};

// The text ends with its newline so that a caller can append the reason line and search for both
// as one piece, which also proves that the reason follows directly.
std::string openFailure(const std::string& name, const std::string& direction = "Output") {
  return "Error Opening " + name + " file for " + direction + " ...... Aborting!\n";
}

TEST(PlantedFiles, ALinkOfAnotherUserOnTheWayIsNeverFollowed) {
  for (const auto& c : kFirstOutputs) {
    TempDir board;
    TempDir vault;  // root's alone
    openBoard(board);
    // symlink fails on a name that exists, so the real out/ has to go before the link can take its
    // place.
    std::filesystem::remove_all(board.file("out"));
    const std::string planted = board.file("out");
    if (!asOtherUser([&] { return ::symlink(vault.path().c_str(), planted.c_str()) == 0; }))
      GTEST_SKIP() << "the system refused to switch to uid " << kOtherUser;

    const ChildResult result = runIn(board, c.program);
    EXPECT_EQ(result.exitCode, 1) << c.program << ":\n" << result.output;
    const std::string why = "Directory " + canonicalDirectory(board.path()) +
                            "/out is a symbolic link of another user's: not followed\n";
    EXPECT_NE(result.output.find(openFailure(c.name) + why), std::string::npos)
        << c.program << ":\n"
        << result.output;
    // Had the link been followed, out/STA.ANS would have appeared in the vault as STA.ANS.
    EXPECT_EQ(namesIn(vault), std::vector<std::string>{}) << c.program;
  }
}

// In the first case the twin is spelled exactly as configured, in the second the owner's name is.
// Both are refused, so an exact match does not settle the choice.
TEST(PlantedFiles, ACaseTwinUnderTheDriveMapIsNeverPicked) {
  const struct {
    int line;
    std::string configured;
    std::string hostName;  // made by the board's owner
    std::string twin;      // planted beside it by the other user
    bool directory;
    std::string direction;
  } cases[] = {
      {7, "C:\\DISPLAY\\STA.ANS", "display", "DISPLAY", true, "Output"},
      {2, "C:\\CALLERS.LOG", "CALLERS.LOG", "callers.log", false, "Input"},
  };
  for (const auto& c : cases) {
    TempDir board;
    openBoard(board);
    std::vector<std::string> lines = boardConfigurationLines();
    lines[static_cast<size_t>(c.line - 1)] = c.configured;
    std::string configuration;
    for (const std::string& line : lines) configuration += line + "\r\n";
    writeFile(board.file("KESTREL.CFG"), configuration);
    const std::string host = board.file(c.hostName);
    const std::string twin = board.file(c.twin);
    // Only the directory has to be made here; CALLERS.LOG is already there from writeBoard.
    if (c.directory) std::filesystem::create_directory(host);
    const bool planted = asOtherUser([&] {
      if (c.directory) return ::mkdir(twin.c_str(), 0755) == 0;
      const int fd = ::open(twin.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      return fd >= 0 && ::close(fd) == 0;
    });
    if (!planted) GTEST_SKIP() << "the system refused to switch to uid " << kOtherUser;

    ChildOptions run = kestrelIn(board);
    run.environment.push_back("KESTREL_DRIVE_C=" + board.path());
    const ChildResult result = runChild(run);
    EXPECT_EQ(result.exitCode, 1) << c.configured << ":\n" << result.output;
    // The message lists the pair in byte order, capitals first, so the twin comes first for
    // DISPLAY and the host's name for CALLERS.LOG.
    const std::string why =
        "Names that differ only in case, which DOS cannot tell apart: " + std::min(twin, host) +
        " and " + std::max(twin, host) + "\n";
    EXPECT_NE(result.output.find(openFailure(c.configured, c.direction) + why), std::string::npos)
        << c.configured << ":\n"
        << result.output;
    if (c.directory) {
      EXPECT_EQ(namesIn(host), std::vector<std::string>{}) << c.configured;
      EXPECT_EQ(namesIn(twin), std::vector<std::string>{}) << c.configured;
    }
  }
}

// Write permission for the group alone (0775) is accepted. With "." it is the board above out/
// that is open, and outputs in out/ are refused all the same.
TEST(UnsafeDirectories, OnlyOneThatAnybodyMayWriteWithoutTheStickyBitIsRefused) {
  const struct {
    std::string directory;  // of the board
    mode_t mode;
    bool refused;
  } cases[] = {
      {"out", 0777, true},
      {"out", 01777, false},
      {"out", 0775, false},
      {".", 0777, true},
  };
  for (const auto& c : cases) {
    for (const auto& first : kFirstOutputs) {
      TempDir board;
      // openBoard would not do here, as it sets the sticky bit on both directories.
      writeBoard(board.path(), callerLogStart() + callerLogText(1, 20, 10), 5);
      // This resolves the "." case to the board's own path, which is how the message spells it.
      const std::string directory = canonicalDirectory(board.file(c.directory));
      ASSERT_EQ(::chmod(directory.c_str(), c.mode), 0);
      const ChildResult result = runIn(board, first.program);
      // The mode appears in decimal in this text: 0777 reads as 511.
      const std::string where = first.program + " with " + c.directory + " mode " +
                                std::to_string(c.mode) + ":\n" + result.output;
      EXPECT_EQ(result.exitCode, c.refused ? 1 : 0) << where;
      const std::string why = "Directory " + directory + " may be written by anyone: not used\n";
      // Comparing with c.refused checks both directions: the message must appear when refused and
      // must be absent otherwise.
      EXPECT_EQ(result.output.find(openFailure(first.name) + why) != std::string::npos, c.refused)
          << where;
      if (c.refused) {
        EXPECT_EQ(namesIn(board.file("out")), std::vector<std::string>{}) << where;
      }
    }
  }
}

// A new bulletin gets 0666 less the mask: 0644 under 022, 0600 under 077. A replaced one keeps its
// 0640 less the mask, so 0640 or 0600. The log ends as 0600 in every case, even when it was 0640
// before. The tally and marker follow the bulletins.
TEST(Modes, NewAndReplacedOutputsUnderEachUmask) {
  const struct {
    mode_t umask;
    unsigned bulletinNew, bulletinWas0640, logNew, logWas0640;
  } cases[] = {
      {022, 0644, 0640, 0600, 0600},
      {077, 0600, 0600, 0600, 0600},
  };
  for (const auto& c : cases) {
    TempDir board;
    writeBoard(board.path(), callerLogStart() + callerLogText(1, 20, 10), 5);
    // Set after the board is written, so the mask under test applies to what the programs create.
    const mode_t saved = ::umask(c.umask);
    ASSERT_EQ(runIn(board, "kesrecnt").exitCode, 0);
    const unsigned logNew = statOf(board.file("kesrecnt.log")).st_mode & 0777;
    const unsigned bulletinNew = statOf(board.file("out/LAST.ANS")).st_mode & 0777;
    ::chmod(board.file("kesrecnt.log").c_str(), 0640);
    ::chmod(board.file("out/LAST.ANS").c_str(), 0640);
    // The second run meets both files at 0640 and shows what replacing does to their modes.
    ASSERT_EQ(runIn(board, "kesrecnt").exitCode, 0);
    ASSERT_EQ(runIn(board, "kestrel").exitCode, 0);  // a first run: a new tally
    const unsigned tallyNew = statOf(board.file("kestally.dat")).st_mode & 0777;
    ::chmod(board.file("kestally.dat").c_str(), 0640);
    ::chmod(board.file("kestrel.dat").c_str(), 0640);
    // The log now runs to caller 30 instead of 20, which gives the next run new callers to count.
    writeFile(board.file("CALLERS.LOG"), callerLogStart() + callerLogText(1, 30, 10));
    ASSERT_EQ(runIn(board, "kestrel").exitCode, 0);  // a later run replaces both
    ::umask(saved);
    EXPECT_EQ(bulletinNew, c.bulletinNew) << std::oct << "umask " << c.umask;
    EXPECT_EQ(logNew, c.logNew) << std::oct << "umask " << c.umask;
    EXPECT_EQ(statOf(board.file("out/LAST.ANS")).st_mode & 0777, c.bulletinWas0640)
        << std::oct << "umask " << c.umask;
    EXPECT_EQ(statOf(board.file("kesrecnt.log")).st_mode & 0777, c.logWas0640)
        << std::oct << "umask " << c.umask;
    // kestrel has written this bulletin twice with no chmod between, so replacing it must keep the
    // mode it got when new.
    EXPECT_EQ(statOf(board.file("out/STA.ANS")).st_mode & 0777, c.bulletinNew)
        << std::oct << "umask " << c.umask;
    EXPECT_EQ(tallyNew, c.bulletinNew) << std::oct << "umask " << c.umask;
    for (const char* state : {"kestally.dat", "kestrel.dat"})
      EXPECT_EQ(statOf(board.file(state)).st_mode & 0777, c.bulletinWas0640)
          << std::oct << "umask " << c.umask << ": " << state;
  }
}

}  // namespace
}  // namespace kestrel::hardening
