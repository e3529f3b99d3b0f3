/*
 * Checks unsafeDirectoryOnTheWay against real directories and links made in a temporary directory,
 * by the whole message it returns or by an empty text for an accepted path. Tree builds what both
 * tests look at. The first test goes through absolute paths, and the second changes the current
 * directory to see that relative paths are completed from it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/directories.h"
#include "platform/directory_safety.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::TempDir;

constexpr uid_t kOtherUser = 4321;

// A directory tree with one of each kind of directory and link.
struct Tree {
  TempDir dir;
  std::string root = canonicalDirectory(dir.path());

  Tree() {
    namespace fs = std::filesystem;
    // Made with the umask applied, which can take write bits away; the chmod calls below set the
    // modes that the cases depend on.
    for (const char* name : {"plain", "open", "sticky", "group", "plain/deep"})
      fs::create_directories(root + "/" + name);
    ::chmod((root + "/open").c_str(), 0777);
    ::chmod((root + "/sticky").c_str(), 01777);
    ::chmod((root + "/group").c_str(), 0775);
    fs::create_directory_symlink("plain", root + "/mine");
    fs::create_directory_symlink(root + "/open", root + "/to-open");
    fs::create_directory_symlink("plain", root + "/theirs");
    // A link's target counts from the directory the link is in: ../theirs seen from plain is
    // root/theirs, itself a link to plain. So one link has to lead on to the next.
    fs::create_directory_symlink("../theirs", root + "/plain/up-theirs");
  }
  std::string path(const std::string& name) const { return root + "/" + name; }
};

TEST(DirectorySafety, EachDirectoryOnTheWayIsLookedAt) {
  Tree tree;
  const bool root = ::geteuid() == 0;
  if (root) {
    // Only root may give a link away, and lchown changes the link itself, not the directory plain
    // behind it.
    ASSERT_EQ(::lchown(tree.path("theirs").c_str(), kOtherUser, kOtherUser), 0);
  }
  const std::string open = "Directory " + tree.path("open") + " may be written by anyone: not used";
  const std::string theirs =
      "Directory " + tree.path("theirs") + " is a symbolic link of another user's: not followed";
  // An empty why means the path is accepted; sticky passes with mode 01777 although anyone may
  // write there.
  const struct {
    std::string path;
    std::string why;
    bool needsRoot = false;  // the link of another user is made by chown
  } cases[] = {
      {tree.path("plain/FILE"), ""},
      {tree.path("plain/deep/FILE"), ""},
      {tree.path("sticky/FILE"), ""},
      {tree.path("group/FILE"), ""},
      {tree.path("open/FILE"), open},
      {tree.path("open"), ""},  // the final name is not looked at here
      {tree.path("mine/deep/FILE"), ""},
      {tree.path("to-open/FILE"), open},
      {tree.path("plain/../open/FILE"), open},
      {tree.path("missing/FILE"), ""},
      {tree.path("theirs/FILE"), theirs, true},
      {tree.path("plain/up-theirs/FILE"), theirs, true},
      {tree.path("theirs"), "", true},
  };
  for (const auto& c : cases) {
    if (c.needsRoot && !root) continue;
    EXPECT_EQ(unsafeDirectoryOnTheWay(c.path), c.why) << c.path;
  }
}

TEST(DirectorySafety, ARelativePathIsLookedAtFromTheRoot) {
  Tree tree;
  const std::string saved = canonicalDirectory(".");
  const std::string open = "Directory " + tree.path("open") + " may be written by anyone: not used";
  ASSERT_EQ(::chdir(tree.path("open").c_str()), 0);
  // The current directory belongs to the whole process, so the answers are kept and compared only
  // after it is back.
  const std::string inOpen = unsafeDirectoryOnTheWay("kestally.dat");
  ASSERT_EQ(::chdir(tree.path("plain").c_str()), 0);
  const std::string inPlain = unsafeDirectoryOnTheWay("kestally.dat");
  const std::string upToOpen = unsafeDirectoryOnTheWay("../open/FILE");
  const std::string upToSticky = unsafeDirectoryOnTheWay("../sticky/FILE");
  ASSERT_EQ(::chdir(saved.c_str()), 0);
  EXPECT_EQ(inOpen, open);
  EXPECT_EQ(inPlain, "");
  EXPECT_EQ(upToOpen, open);
  EXPECT_EQ(upToSticky, "");
}

}  // namespace
}  // namespace kestrel
