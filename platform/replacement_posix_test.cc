/*
 * Exercises OutputFile::replace, writeFileAtomically and replaceFile on real files, links and
 * devices, and judges them by what the file system then shows: content, directory listing, mode,
 * group and link type. For regular files the checks rest on a temporary file beside the final
 * name, which commit renames over it and abandon or the destructor removes. The umask belongs to
 * the whole process, so the mode tests set it through UmaskScope. Steps that need a foreign owner
 * or group run only as root.
 */
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// Sorted, because directory iteration has no fixed order. Names that begin with a dot are listed
// too, which is how the temporary files show up.
std::vector<std::string> entries(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Keeps the set-id and sticky bits as well as the permissions, so a set-user-ID bit carried over
// by mistake would show.
unsigned modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return static_cast<unsigned>(info.st_mode) & 07777u;
}

// Restores the old umask when it goes out of scope, also when a failed ASSERT returns from the
// test early.
class UmaskScope {
 public:
  explicit UmaskScope(mode_t mask) : saved_(::umask(mask)) {}
  ~UmaskScope() { ::umask(saved_); }

 private:
  mode_t saved_;
};

TEST(ReplacedWhole, ReadersSeeTheOldFileUntilCommitAndNoTemporaryStays) {
  TempDir dir;
  const std::string bulletin = dir.file("BULLET.BBS");
  writeFile(bulletin, "old");
  auto outMade = OutputFile::replace(bulletin, OutputFile::Mode::kText);
  ASSERT_TRUE(outMade.isOk());
  std::unique_ptr<OutputFile>& out = *outMade;
  out->write(std::string(200000, 'x') + "\n");
  // Even data that has been synced stays invisible under the final name until commit makes the
  // rename.
  EXPECT_TRUE(out->sync());
  EXPECT_EQ(readFile(bulletin), "old");
  EXPECT_EQ(entries(dir).size(), 2u) << "the temporary file lies beside the final name";
  EXPECT_TRUE(out->commit());
  EXPECT_EQ(readFile(bulletin), std::string(200000, 'x') + "\r\n");
  EXPECT_EQ(entries(dir), std::vector<std::string>{"BULLET.BBS"});
  // The first commit closed the file, so this one renames nothing and only returns the recorded
  // outcome.
  EXPECT_TRUE(out->commit()) << "a second commit repeats the answer";
}

TEST(ReplacedWhole, AnAbandonedFileLeavesTheFinalNameAsItWas) {
  for (const bool existed : {true, false}) {
    // Both ways of giving up, with and without an earlier file, make four runs that must each
    // leave the directory as it was.
    for (const bool byDestructor : {true, false}) {
      TempDir dir;
      const std::string bulletin = dir.file("B.BBS");
      if (existed) writeFile(bulletin, "last night");
      {
        auto outMade = OutputFile::replace(bulletin, OutputFile::Mode::kBinary);
        ASSERT_TRUE(outMade.isOk());
        std::unique_ptr<OutputFile>& out = *outMade;
        out->write("half of it");
        // Without abandon, the end of this scope destroys the file, and the destructor must clean
        // up just as well.
        if (!byDestructor) {
          out->abandon();
          // abandon records ECANCELED and closes the file, so a later commit must answer false.
          EXPECT_FALSE(out->commit());
        }
      }
      EXPECT_EQ(readFile(bulletin), existed ? "last night" : "<missing>");
      EXPECT_EQ(entries(dir).size(), existed ? 1u : 0u);
    }
  }
}

TEST(ReplacedWhole, TemporaryNamesAreUnpredictableAndRecognisable) {
  TempDir dir;
  auto a = OutputFile::replace(dir.file("X"), OutputFile::Mode::kBinary);
  // This call looks for leftovers while a is still open. The lock belongs to a's open file, so it
  // holds off a second open even within one process, and a's temporary file survives.
  auto b = OutputFile::replace(dir.file("X"), OutputFile::Mode::kBinary);
  ASSERT_TRUE(a.isOk());
  ASSERT_TRUE(b.isOk());
  const auto names = entries(dir);
  ASSERT_EQ(names.size(), 2u) << "the second replace must not take the first one's file";
  for (const auto& name : names) {
    EXPECT_EQ(name.rfind(std::string(".X") + kTemporaryInfix, 0), 0u) << name;
    // The 2 counts ".X" and the 6 the random letters after the infix.
    EXPECT_EQ(name.size(), 2 + std::string(kTemporaryInfix).size() + 6) << name;
    // The temporary file stays private while it is being written; the final mode is given only at
    // commit.
    EXPECT_EQ(modeOf(dir.file(name)), 0600u) << name;
  }
}

TEST(ReplacedWhole, LeftoversOfAKilledRunGoButLiveAndForeignFilesStay) {
  TempDir dir;
  const std::string prefix = std::string(".B.BBS") + kTemporaryInfix;
  // Six letters or digits after the prefix and no lock held: the one file here that counts as
  // abandoned.
  writeFile(dir.file(prefix + "Ab3xYz"), "killed run");
  // Eight characters follow the prefix instead of six, so the name does not match.
  writeFile(dir.file(prefix + "toolong1"), "not ours");
  writeFile(dir.file(".C.BBS" + std::string(kTemporaryInfix) + "Ab3xYz"), "another name's");
  writeFile(dir.file(prefix + "Live12"), "a run still writing");
  // The lock on this descriptor stands in for a running program and must be held until after the
  // commit.
  const int live = ::open(dir.file(prefix + "Live12").c_str(), O_RDONLY);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);

  auto outMade = OutputFile::replace(dir.file("B.BBS"), OutputFile::Mode::kBinary);
  ASSERT_TRUE(outMade.isOk());
  std::unique_ptr<OutputFile>& out = *outMade;
  out->write("new");
  ASSERT_TRUE(out->commit());
  ::close(live);
  // The expected names are in byte order: "." before "B", and "L" before "t".
  EXPECT_EQ(entries(dir), (std::vector<std::string>{
                              prefix + "Live12", prefix + "toolong1",
                              ".C.BBS" + std::string(kTemporaryInfix) + "Ab3xYz", "B.BBS"}));
}

// An old mode of 0666 under umask 022 gives 0644, and 04755 gives 0755 because only the 0777 bits
// are kept. With kPrivateFileMode the old mode does not count: 0664 under umask 002 still ends as
// 0600.
TEST(ReplacedWhole, ModesFollowTheReplacedFileLessTheUmask) {
  const struct {
    mode_t umask;
    int oldMode;  // -1: no file there before
    unsigned newFileMode;
    unsigned expected;
  } cases[] = {
      {022, -1, kNewFileMode, 0644},       {077, -1, kNewFileMode, 0600},
      {022, -1, kPrivateFileMode, 0600},   {077, -1, kPrivateFileMode, 0600},
      {022, 0640, kNewFileMode, 0640},     {077, 0640, kNewFileMode, 0600},
      {022, 0600, kNewFileMode, 0600},     {022, 0666, kNewFileMode, 0644},
      {077, 0666, kPrivateFileMode, 0600}, {022, 04755, kNewFileMode, 0755},
      {002, 0664, kPrivateFileMode, 0600}, {022, 0644, kPrivateFileMode, 0600},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir.file("f");
    if (c.oldMode >= 0) {
      writeFile(path, "old");
      // chmod ignores the umask, so the old file has exactly oldMode.
      ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(c.oldMode)), 0);
    }
    UmaskScope mask(c.umask);
    ASSERT_TRUE(writeFileAtomically(path, "new", OutputFile::Mode::kBinary, c.newFileMode).isOk());
    EXPECT_EQ(modeOf(path), c.expected)
        << std::oct << "umask " << c.umask << ", old " << c.oldMode << ", base " << c.newFileMode;
  }
}

TEST(ReplacedWhole, KeepsTheGroupOfTheReplacedFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file any group";
  TempDir dir;
  const std::string path = dir.file("tally");
  writeFile(path, "old");
  // The number only has to differ from the group a new file would get; no such group needs to
  // exist.
  const gid_t other = ::getegid() + 4321;
  // An owner of -1 leaves the owner unchanged.
  ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), other), 0);
  ASSERT_TRUE(writeFileAtomically(path, "new", OutputFile::Mode::kBinary).isOk());
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_gid, other);
  EXPECT_EQ(readFile(path), "new");
}

TEST(ReplacedWhole, ARenamedWorkingCopyTakesTheModeOfTheFileItReplaces) {
  const struct {
    mode_t umask;
    int oldMode;  // -1: nothing at the final name
    unsigned expected;
  } cases[] = {{022, 0640, 0640}, {077, 0640, 0600}, {022, 0600, 0600}, {022, -1, 0644}};
  for (const auto& c : cases) {
    TempDir dir;
    UmaskScope mask(c.umask);
    if (c.oldMode >= 0) {
      writeFile(dir.file("kestally.dat"), "old");
      ASSERT_EQ(::chmod(dir.file("kestally.dat").c_str(), static_cast<mode_t>(c.oldMode)), 0);
    }
    ASSERT_TRUE(
        writeFileAtomically(dir.file("kestally.new"), "new", OutputFile::Mode::kBinary).isOk());
    // Under umask 022 the working copy is 0644 by now, so a result of 0640 can only come from the
    // old kestally.dat. With no old file, the 0644 stays.
    ASSERT_TRUE(replaceFile(dir.file("kestally.new"), dir.file("kestally.dat")).isOk());
    EXPECT_EQ(modeOf(dir.file("kestally.dat")), c.expected)
        << std::oct << "umask " << c.umask << ", old " << c.oldMode;
    EXPECT_EQ(readFile(dir.file("kestally.dat")), "new");
  }
  // A plain return, not a skip, lets the mode checks above count as a passed test when the group
  // part cannot run.
  if (::geteuid() != 0) return;
  TempDir dir;
  writeFile(dir.file("kestally.dat"), "old");
  const gid_t other = ::getegid() + 4321;
  ASSERT_EQ(::chown(dir.file("kestally.dat").c_str(), static_cast<uid_t>(-1), other), 0);
  writeFile(dir.file("kestally.new"), "new");
  ASSERT_TRUE(replaceFile(dir.file("kestally.new"), dir.file("kestally.dat")).isOk());
  struct stat info {};
  ASSERT_EQ(::stat(dir.file("kestally.dat").c_str(), &info), 0);
  EXPECT_EQ(info.st_gid, other);
}

TEST(ReplacedWhole, FollowsOnlyTheUsersOwnLinks) {
  TempDir dir;
  writeFile(dir.file("target"), "old target");
  // The relative target is resolved against the link's own directory, not the current one.
  ASSERT_EQ(::symlink("target", dir.file("own").c_str()), 0);
  ASSERT_TRUE(
      writeFileAtomically(dir.file("own"), "through the link", OutputFile::Mode::kBinary).isOk());
  EXPECT_EQ(readFile(dir.file("target")), "through the link");
  struct stat info {};
  // lstat, since stat would follow the link and could not tell whether it was replaced by a
  // regular file.
  ASSERT_EQ(::lstat(dir.file("own").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode)) << "the link itself stays a link";

  // A dangling link of one's own makes the file it names.
  ASSERT_EQ(::symlink("made", dir.file("dangling").c_str()), 0);
  ASSERT_TRUE(writeFileAtomically(dir.file("dangling"), "made", OutputFile::Mode::kBinary).isOk());
  EXPECT_EQ(readFile(dir.file("made")), "made");

  if (::geteuid() != 0) GTEST_SKIP() << "a link of another user's needs root to plant";
  writeFile(dir.file("secret"), "root only");
  ASSERT_EQ(::symlink("secret", dir.file("planted").c_str()), 0);
  // lchown changes the link and not its target. Its owner then differs from the effective user,
  // which is what makes replace refuse it.
  ASSERT_EQ(::lchown(dir.file("planted").c_str(), 4321, 4321), 0);
  const auto planted = OutputFile::replace(dir.file("planted"), OutputFile::Mode::kBinary);
  EXPECT_FALSE(planted.isOk());
  EXPECT_FALSE(planted.status().reason().empty());
  EXPECT_EQ(readFile(dir.file("secret")), "root only");
}

// The directory is refused by its type and the empty path before any lookup, so neither gets as
// far as a temporary file.
TEST(ReplacedWhole, RefusesWhatCannotBeReplacedAndSaysWhy) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("sub"));
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {dir.file("sub"), systemErrorText(EISDIR)},
      {dir.file("missing/B.BBS"), systemErrorText(ENOENT)},
      {"", systemErrorText(ENOENT)},
  };
  for (const auto& c : cases) {
    const auto refused = OutputFile::replace(c.path, OutputFile::Mode::kText);
    EXPECT_FALSE(refused.isOk()) << c.path;
    EXPECT_EQ(refused.status().reason(), c.reason) << c.path;
  }
}

// Neither device is a regular file, so replace opens it directly, and commit flushes and closes
// without a rename.
TEST(ReplacedWhole, WritesDevicesInPlace) {
  auto nullMade = OutputFile::replace("/dev/null", OutputFile::Mode::kText);
  ASSERT_TRUE(nullMade.isOk());
  std::unique_ptr<OutputFile>& null = *nullMade;
  null->write("gone\n");
  EXPECT_TRUE(null->commit());

  auto fullMade = OutputFile::replace("/dev/full", OutputFile::Mode::kText);
  ASSERT_TRUE(fullMade.isOk());
  std::unique_ptr<OutputFile>& full = *fullMade;
  full->write("line\n");
  // Writes to /dev/full fail with ENOSPC. commit flushes the buffer before it answers, so the loss
  // is known here at the latest.
  EXPECT_FALSE(full->commit());
  EXPECT_EQ(full->failureReason(), systemErrorText(ENOSPC));
}

}  // namespace
}  // namespace kestrel
