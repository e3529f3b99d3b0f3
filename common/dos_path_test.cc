/*
 * Checks how DOS paths are matched to directories and files whose names differ in case. The
 * resolving tests build a Board, a temporary tree that stands for drive C, and pass the drive map
 * and a current directory explicitly, so results do not depend on where the tests run. The last
 * test covers reading the map from environment variables.
 */
#include "common/dos_path.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/testing/test_support.h"

namespace kestrel {
namespace {

using testing::TempDir;
using testing::writeFile;

// A drive with mixed-case names, as a DOS emulator leaves them on Linux.
struct Board {
  TempDir dir;
  std::string drive;  // canonical, so paths under it compare as text
  DriveMap drives;

  Board() {
    namespace fs = std::filesystem;
    drive = canonicalDirectory(dir.path());
    fs::create_directories(drive + "/sf/Work");
    fs::create_directories(drive + "/sf/DISPLAY");
    // Three names that differ only in case; this needs a file system that tells them apart. The
    // tests expect DISPLAY, the first in byte order, even when "display" is asked for exactly.
    for (const char* name : {"Display", "display", "DISPLAY"}) {
      fs::create_directories(drive + "/dup/" + name);
    }
    writeFile(drive + "/sf/Work/callers.log", "");
    writeFile(drive + "/sf/DISPLAY/Bullet1.clr", "");
    // The map is indexed by letter from A, so drive C is entry 2.
    drives.directory['C' - 'A'] = drive;
  }
};

struct PathCase {
  const char* configured;
  std::string expected;  // after the drive's directory; "=" for unchanged
};

TEST(ResolveDosPath, DrivePathsFollowTheEntriesThatExist) {
  Board board;
  // Existing parts take their spelling from the disk and missing ones keep the configured
  // spelling: BULLET2.CLR does not exist, but its directories do. ".." stops at the drive's
  // directory, so the path to etc\passwd stays below it. "C:SF" without a backslash starts at the
  // top of the drive as well.
  const PathCase cases[] = {
      {"C:\\SF\\WORK\\CALLERS.LOG", "/sf/Work/callers.log"},
      {"c:/sf/work/Callers.Log", "/sf/Work/callers.log"},
      {"C:\\SF\\DISPLAY\\BULLET1.CLR", "/sf/DISPLAY/Bullet1.clr"},
      {"C:\\SF\\DISPLAY\\BULLET2.CLR", "/sf/DISPLAY/BULLET2.CLR"},
      {"C:\\NEW\\Dir\\FILE.TXT", "/NEW/Dir/FILE.TXT"},
      {"C:\\DUP\\display", "/dup/DISPLAY"},
      {"C:\\SF\\.\\WORK\\.\\CALLERS.LOG", "/sf/Work/callers.log"},
      {"C:\\SF\\\\WORK\\", "/sf/Work"},
      {"C:\\SF\\..\\SF\\WORK", "/sf/Work"},
      {"C:\\..\\..\\SF\\WORK\\CALLERS.LOG", "/sf/Work/callers.log"},
      {"C:\\SF\\..\\..\\..\\etc\\passwd", "/etc/passwd"},
      {"C:SF\\WORK", "/sf/Work"},
      {"C:", ""},
      {"C:\\", ""},
  };
  for (const PathCase& c : cases) {
    // The current directory is "/" here and must have no influence on a path that names its drive.
    EXPECT_EQ(resolveDosPath(c.configured, board.drives, "/"), board.drive + c.expected)
        << c.configured;
  }
}

// Drive D has no directory, and the paths with forward slashes alone name no drive. With an empty
// map even a path on C and one with backslashes stay as they are.
TEST(ResolveDosPath, OtherPathsAreUsedAsGiven) {
  Board board;
  const DriveMap none;
  const struct {
    const char* path;
    const DriveMap& drives;
  } cases[] = {
      {"D:\\SF\\WORK\\CALLERS.LOG", board.drives},
      {"d:/sf", board.drives},
      {"relative/callers.log", board.drives},
      {"/var/bbs/callers.log", board.drives},
      {"", board.drives},
      {"C:\\SF\\WORK\\CALLERS.LOG", none},
      {"SF\\WORK\\CALLERS.LOG", none},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolveDosPath(c.path, c.drives, board.drive), c.path) << c.path;
  }
}

// The current directory lies in sf on the drive, so a relative path starts there and a leading
// backslash goes to the top of the drive. From sf the first ".." reaches the top and the other two
// stay there.
TEST(ResolveDosPath, BackslashPathsStartFromTheCurrentDirectoryOnItsDrive) {
  Board board;
  const std::string cwd = board.drive + "/sf";
  const PathCase cases[] = {
      {"DISPLAY\\BULLET1.CLR", "/sf/DISPLAY/Bullet1.clr"},
      {".\\work/CALLERS.LOG", "/sf/Work/callers.log"},
      {"..\\..\\..\\SF\\WORK", "/sf/Work"},
      {"\\DUP\\Display", "/dup/DISPLAY"},
  };
  for (const PathCase& c : cases) {
    EXPECT_EQ(resolveDosPath(c.configured, board.drives, cwd), board.drive + c.expected)
        << c.configured;
  }
}

TEST(ResolveDosPath, BackslashPathsOffEveryDriveStartFromTheCurrentDirectory) {
  Board board;
  TempDir elsewhere;
  const std::string cwd = canonicalDirectory(elsewhere.path());
  std::filesystem::create_directories(cwd + "/Display");
  // The directory's own name lets the path below leave it by ".." and come back, whatever the
  // temporary directory is called.
  const std::string name = std::filesystem::path(cwd).filename().string();
  EXPECT_EQ(resolveDosPath("DISPLAY\\NEW.CLR", board.drives, cwd), cwd + "/Display/NEW.CLR");
  // Outside the drives ".." is kept in the result instead of being folded away, while the parts
  // after it are still matched to the disk.
  EXPECT_EQ(resolveDosPath("..\\" + name + "\\DISPLAY", board.drives, cwd),
            cwd + "/../" + name + "/Display");
  // A leading backslash needs a drive to start from; here there is none, so the text comes back
  // unchanged.
  EXPECT_EQ(resolveDosPath("\\SF\\WORK", board.drives, cwd), "\\SF\\WORK");
}

// An empty value counts as no mapping, and the variable with the small e is ignored.
TEST(DriveMapFromEnvironment, ReadsOneVariablePerCapitalLetter) {
  ::setenv("KESTREL_DRIVE_C", "/srv/dos/drive_c", 1);
  ::setenv("KESTREL_DRIVE_D", "", 1);
  ::setenv("KESTREL_DRIVE_e", "/srv/dos/drive_e", 1);
  // Read while the variables are set; the checks run after they are gone and see only what the map
  // took over.
  const DriveMap drives = driveMapFromEnvironment();
  ::unsetenv("KESTREL_DRIVE_C");
  ::unsetenv("KESTREL_DRIVE_D");
  ::unsetenv("KESTREL_DRIVE_e");
  EXPECT_EQ(drives.directoryOf('C'), "/srv/dos/drive_c");
  // The lookup accepts a small drive letter, unlike the variable's name.
  EXPECT_EQ(drives.directoryOf('c'), "/srv/dos/drive_c");
  EXPECT_EQ(drives.directoryOf('D'), "");
  EXPECT_EQ(drives.directoryOf('E'), "");
  EXPECT_TRUE(drives.anyMapped());
  EXPECT_FALSE(DriveMap{}.anyMapped());
}

}  // namespace
}  // namespace kestrel
