/*
 * Checks how DOS paths become Linux paths, first in the resolver and then in the programs that use
 * it. The ResolveDosPath tests pass the drive map and the current directory as arguments, so the
 * environment and the directory of the test process play no part. One test reads the map from real
 * variables and clears them again. The EmulatedBoard tests start the programs in a board
 * directory, with and without a mapping for drive C:, and judge them by exit code, output and the
 * names of the files they leave.
 */
#include "board/dos_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/directories.h"
#include "testing/test_support.h"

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
    // The resolver compares a drive's canonical directory with the current directory as text, and
    // the tests build that current directory from this string. A path through a symbolic link
    // would not match.
    drive = canonicalDirectory(dir.path());
    fs::create_directories(drive + "/sf/Work");
    fs::create_directories(drive + "/sf/DISPLAY");
    // These three can exist side by side only on a file system that tells case apart. In byte
    // order they are DISPLAY, Display, display, so DISPLAY is the one taken.
    for (const char* name : {"Display", "display", "DISPLAY"}) {
      fs::create_directories(drive + "/dup/" + name);
    }
    writeFile(drive + "/sf/Work/callers.log", "");
    writeFile(drive + "/sf/DISPLAY/Bullet1.clr", "");
    drives.directory['C' - 'A'] = drive;
  }
};

struct PathCase {
  const char* configured;
  std::string expected;  // after the drive's directory; "=" for unchanged
};

TEST(ResolveDosPath, DrivePathsFollowTheEntriesThatExist) {
  Board board;
  // In C:\SF\DISPLAY\BULLET2.CLR, SF becomes the entry sf, DISPLAY matches as it stands, and
  // BULLET2.CLR matches nothing and stays as written. In C:\SF\..\..\..\etc\passwd the first ..
  // undoes sf and the other two stop at the drive, so the result lies under the drive and not in
  // the system's /etc.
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
    // The current directory "/" has no influence, because a path with a mapped drive letter starts
    // at that drive's directory.
    EXPECT_EQ(resolveDosPath(c.configured, board.drives, "/"), board.drive + c.expected)
        << c.configured;
  }
}

TEST(ResolveDosPath, NamesThatDifferOnlyInCaseAreAnAmbiguity) {
  Board board;
  // The text lists all entries that match, in byte order, whichever spelling was asked for. Asking
  // for DISPLAY exactly is ambiguous too, even as a directory in the middle of a path, while
  // DUP\NEW.TXT passes beside the three without naming them and is not.
  const std::string twins = board.drive + "/dup/DISPLAY, " + board.drive + "/dup/Display and " +
                            board.drive + "/dup/display";
  const struct {
    const char* configured;
    std::string ambiguity;
  } cases[] = {
      {"C:\\DUP\\display", twins},
      {"C:\\DUP\\DISPLAY\\BULLET1.CLR", twins},
      {"C:\\SF\\DISPLAY\\BULLET1.CLR", ""},
      {"C:\\DUP\\NEW.TXT", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolveDosPathWithAmbiguity(c.configured, board.drives, "/").ambiguity, c.ambiguity)
        << c.configured;
  }
}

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
    // The current directory given here lies on the mapped drive, so a path wrongly taken for a DOS
    // path would come back with the drive's directory in front.
    EXPECT_EQ(resolveDosPath(c.path, c.drives, board.drive), c.path) << c.path;
  }
}

TEST(ResolveDosPath, BackslashPathsStartFromTheCurrentDirectoryOnItsDrive) {
  Board board;
  // The walk starts with sf already entered below the drive. For ..\..\..\SF\WORK the first ..
  // leaves sf, the next two stay at the drive's directory, and the result is /sf/Work.
  const std::string cwd = board.drive + "/sf";
  // One backslash is enough to have a path resolved, after which slashes separate components as
  // well. A leading backslash drops sf and starts at the drive's directory.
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
  // The directory's own name lets a path go up and come back to a place known to exist.
  const std::string name = std::filesystem::path(cwd).filename().string();
  EXPECT_EQ(resolveDosPath("DISPLAY\\NEW.CLR", board.drives, cwd), cwd + "/Display/NEW.CLR");
  // Off the drives nothing stops .. at the starting point, so it stays in the result for Linux to
  // follow and the current directory in front is not shortened.
  EXPECT_EQ(resolveDosPath("..\\" + name + "\\DISPLAY", board.drives, cwd),
            cwd + "/../" + name + "/Display");
  // A leading backslash means the root of the current drive; with no drive around the current
  // directory there is no such root, and the path comes back unchanged.
  EXPECT_EQ(resolveDosPath("\\SF\\WORK", board.drives, cwd), "\\SF\\WORK");
}

TEST(DriveMapFromEnvironment, ReadsOneVariablePerCapitalLetter) {
  ::setenv("KESTREL_DRIVE_C", "/srv/dos/drive_c", 1);
  ::setenv("KESTREL_DRIVE_D", "", 1);
  ::setenv("KESTREL_DRIVE_e", "/srv/dos/drive_e", 1);
  // The map holds copies of the values, so the variables can be cleared before the checks and do
  // not outlast this test.
  const DriveMap drives = driveMapFromEnvironment();
  ::unsetenv("KESTREL_DRIVE_C");
  ::unsetenv("KESTREL_DRIVE_D");
  ::unsetenv("KESTREL_DRIVE_e");
  EXPECT_EQ(drives.directoryOf('C'), "/srv/dos/drive_c");
  EXPECT_EQ(drives.directoryOf('c'), "/srv/dos/drive_c");
  EXPECT_EQ(drives.directoryOf('D'), "");
  // The variable set above ends in a small e, and the reader asks for capital letters only.
  EXPECT_EQ(drives.directoryOf('E'), "");
  EXPECT_TRUE(drives.anyMapped());
  EXPECT_FALSE(DriveMap{}.anyMapped());
}

// A board whose host runs under a DOS emulator: drive C: is a directory,
// the board's files lie under it with names in mixed case, and the
// configuration is the one kessetup writes by default (C:\SF\... paths).
struct EmulatedBoard {
  TempDir dir;
  // Members are initialised in the order they are declared, and each path is built from the one
  // before it, so this order must stay.
  std::string drive = dir.file("drive_c");
  std::string board = drive + "/sf";  // where the programs run
  std::string display = board + "/DISPLAY";

  EmulatedBoard() {
    namespace fs = std::filesystem;
    fs::create_directories(board + "/Work");
    fs::create_directories(board + "/Circuit");
    fs::create_directories(display);
    writeFile(board + "/Work/callers.log",
              "Log opened on 12-01-95\r\nCALLER # 100\r\n   SAMPLE USER called at 10:00 on "
              "12-02-95\r\n");
    writeFile(board + "/Work/SFUsers.dat", "");
    writeFile(board + "/Circuit/cnact.log",
              "-> Begun 12-02-95 03:00:00\r\n   Messages Imported: 10\r\n");
    // A bulletin from an earlier run, in mixed case: a mapped run must replace this entry and not
    // add WELCOME4.CLR beside it.
    writeFile(display + "/Welcome4.clr", "old bulletin");
    const auto setup =
        testing::runProgram({testing::programPath("kessetup"), "KESTREL.CFG"}, board);
    // A constructor cannot use ASSERT, which returns from the function, so a failed setup is
    // recorded and the test goes on.
    EXPECT_EQ(setup.exitCode, 0) << setup.output;
  }

  testing::RunResult run(const std::string& program, bool mapped) const {
    std::vector<std::string> argv = {testing::programPath(program), "KESTREL.CFG"};
    if (program == "kestrel") argv.push_back("S");
    std::vector<std::string> environment;
    // The mapping is handed to the started program and not set in the test process, so one run
    // cannot affect the next.
    if (mapped) environment.push_back("KESTREL_DRIVE_C=" + drive);
    return testing::runProgram(argv, board, "", environment);
  }

  std::vector<std::string> entries(const std::string& directory) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order. Sorting by bytes puts capitals before small letters,
    // hence WELCOME4.BBS before Welcome4.clr in the lists below.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST(EmulatedBoard, CompanionsFindTheirFilesThroughTheDriveMap) {
  EmulatedBoard b;
  for (const char* program : {"kesrecnt", "kesfresh"}) {
    const auto unmapped = b.run(program, false);
    EXPECT_EQ(unmapped.exitCode, 1) << program;
    // The message shows the path as configured, not a resolved one.
    EXPECT_NE(unmapped.output.find("Error Opening C:\\SF\\"), std::string::npos)
        << program << unmapped.output;
    const auto mapped = b.run(program, true);
    EXPECT_EQ(mapped.exitCode, 0) << program << mapped.output;
  }
  // The new names are in capitals as configured, since no existing entry matched them. The list is
  // exact, so a stray file from the unmapped runs would show up too.
  EXPECT_EQ(b.entries(b.display),
            (std::vector<std::string>{"BULLET2.BBS", "BULLET2.CLR", "BULLET5.BBS", "BULLET5.CLR",
                                      "Welcome4.clr"}));
}

TEST(EmulatedBoard, KestrelWritesEveryBulletinInItsPlace) {
  EmulatedBoard b;
  const auto unmapped = b.run("kestrel", false);
  EXPECT_EQ(unmapped.exitCode, 1);
  EXPECT_NE(unmapped.output.find(
                "Error Opening C:\\SF\\WORK\\CALLERS.LOG file for Input ...... Aborting!"),
            std::string::npos)
      << unmapped.output;

  const auto mapped = b.run("kestrel", true);
  EXPECT_EQ(mapped.exitCode, 0) << mapped.output;
  // The started programs share the output: none of them missed a file.
  EXPECT_EQ(mapped.output.find("Error"), std::string::npos) << mapped.output;
  EXPECT_EQ(
      b.entries(b.display),
      (std::vector<std::string>{"BULLET1.BBS", "BULLET1.CLR", "BULLET2.BBS", "BULLET2.CLR",
                                "BULLET3.BBS", "BULLET3.CLR", "BULLET4.BBS", "BULLET4.CLR",
                                "BULLET5.BBS", "BULLET5.CLR", "WELCOME4.BBS", "Welcome4.clr"}));
  // The count comes from Circuit/cnact.log, so the text went from the input into the old
  // mixed-case file.
  EXPECT_NE(testing::readFile(b.display + "/Welcome4.clr").find("Messages Imported: 10"),
            std::string::npos);
  EXPECT_EQ(b.entries(b.drive), std::vector<std::string>{"sf"});
  // A program that used a DOS path as it stands would create a file with backslashes in its name
  // here, in its current directory.
  for (const std::string& name : b.entries(b.board)) {
    EXPECT_EQ(name.find('\\'), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace kestrel
