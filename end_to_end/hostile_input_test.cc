// Damaged and absurd input for every program, as a table: empty files, a
// 100 MB line without a line end, zero and 0xFF bytes, a 1-byte user
// file, a 14-byte tally, a configuration of binary bytes, a directory
// where a file is expected, paths of 4,000 characters. Each case ends
// with its defined result or a clear message and exit code 1, never a
// crash or a hang, and a run that fails leaves the tally as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "board/host_user_record.h"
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

const std::string kHugeLine(100 << 20, 'X');
const std::string kLongPath(4000, 'a');

std::string binaryBytes() {
  std::string bytes;
  for (int round = 0; round < 4; ++round) {
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  }
  return bytes;
}

// A small later-run board: 20 callers, a tally of 10 names, marker 10.
void standardBoard(const TempDir& dir) {
  writeBoard(dir.path(), callerLogStart() + callerLogText(1, 20, 10), 5);
  writeFile(dir.file("kestally.dat"), tallyFileBytes(10, 1));
  writeFile(dir.file("kestrel.dat"), "10\r\n");
}

void replaceByDirectory(const TempDir& dir, const std::string& name) {
  std::filesystem::remove(dir.file(name));
  std::filesystem::create_directory(dir.file(name));
}

void setConfigurationLine(const TempDir& dir, int line, const std::string& value) {
  auto lines = boardConfigurationLines();
  lines[static_cast<size_t>(line - 1)] = value;
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  writeFile(dir.file("KESTREL.CFG"), text);
}

struct HostileCase {
  const char* what;
  std::function<void(const TempDir&)> change;  // made to the standard board
  std::vector<std::string> argv;               // argv[0] a program of the suite
  int exitCode;
  std::string message;  // shown when not empty
  // The failure comes after the tally was put in place, with its marker
  // staged for the next run to finish (the net-mail log, read before the
  // tally is put in place, is not such a failure).
  bool afterTally = false;
};

const std::vector<std::string> kKestrel = {"kestrel", "KESTREL.CFG", "S"};
const std::vector<std::string> kKesrecnt = {"kesrecnt", "KESTREL.CFG"};
const std::vector<std::string> kKesfresh = {"kesfresh", "KESTREL.CFG"};

std::vector<HostileCase> hostileCases() {
  const auto put = [](const char* name, std::string bytes) {
    return [name, bytes](const TempDir& dir) { writeFile(dir.file(name), bytes); };
  };
  const auto directory = [](const char* name) {
    return [name](const TempDir& dir) { replaceByDirectory(dir, name); };
  };
  const auto nothing = [](const TempDir&) {};
  const std::string emptyPath = "Error Opening  file for Input ...... Aborting!";
  // Its path holds a CR, which moves the message's end to its row's start.
  const std::string binaryPath = " file for Input ...... Aborting!";
  return {
      {"empty configuration", put("KESTREL.CFG", ""), kKestrel, 1, emptyPath},
      {"empty configuration", put("KESTREL.CFG", ""), kKesrecnt, 1, emptyPath},
      {"empty configuration", put("KESTREL.CFG", ""), kKesfresh, 1, emptyPath},
      {"empty caller log", put("CALLERS.LOG", ""), kKestrel, 0, ""},
      {"empty net-mail log", put("CNACT.LOG", ""), kKestrel, 0, ""},
      {"empty user file", put("SFUSERS.DAT", ""), kKesrecnt, 0, ""},
      {"empty user file", put("SFUSERS.DAT", ""), kKesfresh, 0, ""},
      {"empty tally", put("kestally.dat", ""), kKestrel, 0, ""},
      {"empty tally", put("kestally.dat", ""), {"kesorder", "kestally.dat"}, 0, ""},
      {"100 MB caller-log line", put("CALLERS.LOG", callerLogStart() + kHugeLine), kKestrel, 0, ""},
      {"100 MB net-mail line", put("CNACT.LOG", kHugeLine), kKestrel, 0, ""},
      {"100 MB configuration line", put("KESTREL.CFG", kHugeLine + "\r\n"), kKesrecnt, 1,
       emptyPath},
      {"zero and 0xFF bytes in the caller log",
       put("CALLERS.LOG",
           callerLogStart() + std::string("CALLER # 1\0\xff\r\n\xff\xff called at on \0\r\n", 30) +
               std::string("  Downloaded C:\\\0\xff.ZIP\r\n  Uploaded \xff\0\r\n", 36) +
               std::string(1000, '\0') + std::string(1000, '\xff')),
       kKestrel, 0, ""},
      {"0xFF user file", put("SFUSERS.DAT", std::string(3 * kHostUserRecordSize, '\xff')),
       kKesrecnt, 0, ""},
      {"0xFF user file", put("SFUSERS.DAT", std::string(3 * kHostUserRecordSize, '\xff')),
       kKesfresh, 0, ""},
      {"1-byte user file", put("SFUSERS.DAT", "\x05"), kKesrecnt, 0, ""},
      {"1-byte user file", put("SFUSERS.DAT", "\x05"), kKesfresh, 0, ""},
      {"14-byte tally", put("kestally.dat", std::string(14, 'T')), kKestrel, 0, ""},
      {"14-byte tally",
       put("kestally.dat", std::string(14, 'T')),
       {"kesorder", "kestally.dat"},
       0,
       ""},
      {"binary configuration", put("KESTREL.CFG", binaryBytes()), kKestrel, 1, binaryPath},
      {"binary configuration", put("KESTREL.CFG", binaryBytes()), kKesrecnt, 1, binaryPath},
      {"binary configuration", put("KESTREL.CFG", binaryBytes()), kKesfresh, 1, binaryPath},
      {"directory as the configuration",
       nothing,
       {"kestrel", "out", "S"},
       1,
       "Error Opening out file for Input ...... Aborting!"},
      {"directory as the caller log", directory("CALLERS.LOG"), kKestrel, 1,
       "Error Opening CALLERS.LOG file for Input ...... Aborting!"},
      {"directory as a bulletin", directory("out/STA.ANS"), kKestrel, 1,
       "Error Opening out/STA.ANS file for Output ...... Aborting!"},
      {"directory as the tally", directory("kestally.dat"), kKestrel, 1,
       "Error Opening kestally.dat file for Input ...... Aborting!"},
      {"directory as the working tally", directory("kestally.new"), kKestrel, 1,
       "Error Opening kestally.new file for Output ...... Aborting!\nIs a directory"},
      // A marker that cannot be read, and no position: nothing is counted.
      {"directory as the marker", directory("kestrel.dat"), kKestrel, 1,
       "No usable kestrel.dat or kestrel.pos: cannot tell which downloads were counted"},
      {"directory as kesrecnt's log", directory("kesrecnt.log"), kKesrecnt, 1,
       "Error Opening kesrecnt.log file for Output ...... Aborting!\nIs a directory"},
      {"directory as the net-mail log", directory("CNACT.LOG"), kKestrel, 1,
       "Error Opening CNACT.LOG file for Input ...... Aborting!"},
      {"directory as the user file", directory("SFUSERS.DAT"), kKesrecnt, 1,
       "Error Opening SFUSERS.DAT file for Input ...... Aborting!"},
      {"directory as the user file", directory("SFUSERS.DAT"), kKesfresh, 1,
       "Error Opening SFUSERS.DAT file for Input ...... Aborting!"},
      {"directory as the tally to sort",
       directory("kestally.dat"),
       {"kesorder", "kestally.dat"},
       1,
       "Unable to access file kestally.dat........terminating"},
      {"directory as the file to create",
       nothing,
       {"kessetup", "out"},
       1,
       "Error Opening out for Output...Aborting!"},
      {"4,000-character configuration path",
       nothing,
       {"kestrel", kLongPath, "S"},
       1,
       "Error Opening aaaaaaaaaa"},
      {"4,000-character configuration path",
       nothing,
       {"kesrecnt", kLongPath},
       1,
       "Error Opening aaaaaaaaaa"},
      {"4,000-character configuration path",
       nothing,
       {"kesfresh", kLongPath},
       1,
       "Error Opening aaaaaaaaaa"},
      {"4,000-character tally path",
       nothing,
       {"kesorder", kLongPath},
       1,
       "Unable to access file aaaaaaaaaa"},
      {"4,000-character file to create",
       nothing,
       {"kessetup", kLongPath},
       1,
       "Configuration File Name To Long (>150)... Aborting!"},
      // Cut to 255 characters, a name that the system allows.
      {"4,000-character bulletin path",
       [](const TempDir& dir) { setConfigurationLine(dir, 3, kLongPath); }, kKestrel, 0, ""},
  };
}

TEST(HostileInput, EachCaseEndsWithItsResultOrAClearMessage) {
  for (const HostileCase& c : hostileCases()) {
    TempDir dir;
    standardBoard(dir);
    c.change(dir);
    const std::string tallyBefore = readFile(dir.file("kestally.dat"));
    std::vector<std::string> argv = c.argv;
    argv[0] = programPath(argv[0]);
    const ChildResult result =
        runChild({.argv = argv, .directory = dir.path(), .timeoutSeconds = 120});
    const std::string where = std::string(c.what) + " for " + c.argv[0];
    EXPECT_FALSE(result.timedOut) << where;
    EXPECT_EQ(result.signal, 0) << where;
    EXPECT_EQ(result.exitCode, c.exitCode) << where << ":\n" << result.output.substr(0, 2000);
    EXPECT_NE(result.output.find(c.message), std::string::npos) << where << ":\n"
                                                                << result.output.substr(0, 2000);
    if (c.afterTally) {
      EXPECT_TRUE(std::filesystem::exists(dir.file("kestrel.new"))) << where;
    } else if (result.exitCode != 0) {
      EXPECT_EQ(readFile(dir.file("kestally.dat")), tallyBefore) << where;
      EXPECT_FALSE(std::filesystem::exists(dir.file("kestrel.new"))) << where;
    } else {
      EXPECT_EQ(readFile(dir.file("kestally.dat")).size() % 15, 0u) << where;
    }
  }
}

// A configured path holding a zero byte names no file: cutting it at the
// zero would write a file that the configuration does not name.
TEST(HostileInput, PathWithAZeroByteIsAnOpenFailure) {
  const std::string zeroPath("TARGET.TXT\0junk", 15);
  const struct {
    int line;
    const char* direction;
    bool existing;  // TARGET.TXT is there, a valid log
  } cases[] = {{8, "Output", false}, {2, "Input", true}, {11, "Input", true}};
  for (const auto& c : cases) {
    TempDir dir;
    standardBoard(dir);
    const std::string target = dir.file("TARGET.TXT");
    const std::string valid = readFile(dir.file(c.line == 2 ? "CALLERS.LOG" : "CNACT.LOG"));
    if (c.existing) writeFile(target, valid);
    setConfigurationLine(dir, c.line, zeroPath);
    const ChildResult result =
        runChild({.argv = {programPath("kestrel"), "KESTREL.CFG", "S"}, .directory = dir.path()});
    EXPECT_EQ(result.exitCode, 1) << "line " << c.line << ":\n" << result.output;
    const std::string message =
        "Error Opening " + zeroPath + " file for " + c.direction + " ...... Aborting!";
    EXPECT_NE(result.output.find(message), std::string::npos) << "line " << c.line << ":\n"
                                                              << result.output;
    EXPECT_EQ(readFile(target), c.existing ? valid : "<missing>") << "line " << c.line;
  }
}

}  // namespace
}  // namespace kestrel::hardening
