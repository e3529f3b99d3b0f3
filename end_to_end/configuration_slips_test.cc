// Configuration slips on a whole board: each output line set to the name
// of each input (the configuration file, the caller log, the net-mail
// log, the user file) or to the other form of its bulletin stops with
// the open-failure message for that output and a line naming what it
// collides with, and destroys nothing; so does an output line set to the
// name of a file kept in the current directory. A path on a drive that no
// KESTREL_DRIVE_<letter> maps fails to open, as input and as output.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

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

const std::vector<std::string> kInputs = {"KESTREL.CFG", "CALLERS.LOG", "CNACT.LOG", "SFUSERS.DAT"};

std::string configurationWith(int line, const std::string& value) {
  std::vector<std::string> lines = boardConfigurationLines();
  lines[static_cast<size_t>(line - 1)] = value;
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  return text;
}

std::map<std::string, std::string> filesIn(const TempDir& board) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(board.path())) {
    if (!entry.is_regular_file()) continue;
    const std::string name = std::filesystem::relative(entry.path(), board.path()).string();
    // A copy of a board is another file of the same log.
    files[name] = name == "kestrel.pos"
                      ? positionWithoutFileNumbers(readFile(entry.path().string()))
                      : readFile(entry.path().string());
  }
  return files;
}

ChildResult runKestrelIn(const TempDir& board) { return runChild(kestrelIn(board)); }

TEST(ConfigurationSlips, AnOutputNamingAnInputOrTheOtherFormStopsAndDestroysNothing) {
  // Each output line, the line of the other form, and which of the two
  // its program opens first (the one whose message shows).
  const struct {
    int line;
    int otherForm;
    bool openedFirst;
  } outputs[] = {
      {3, 4, true},    {4, 3, false},  {5, 6, true},   {6, 5, false},
      {7, 8, true},    {8, 7, false},  {9, 10, false}, {10, 9, true},
      {12, 13, false}, {13, 12, true}, {15, 16, true}, {16, 15, false},
  };
  const std::vector<std::string> configuration = boardConfigurationLines();
  for (const auto& o : outputs) {
    std::vector<std::pair<std::string, std::string>> slips;  // value, collision line
    slips.emplace_back("KESTREL.CFG", "Same file as the configuration file");
    slips.emplace_back("CALLERS.LOG", "Same file as configuration line 2");
    slips.emplace_back("CNACT.LOG", "Same file as configuration line 11");
    slips.emplace_back("SFUSERS.DAT", "Same file as configuration line 14");
    // Both lines name one file; the form opened first finds the other.
    slips.emplace_back(
        configuration[static_cast<size_t>(o.otherForm - 1)],
        "Same file as configuration line " + std::to_string(o.openedFirst ? o.otherForm : o.line));
    for (const auto& [value, collision] : slips) {
      TempDir board;
      writeBoard(board.path(), callerLogStart() + callerLogText(1, 40, 10), 20);
      ASSERT_EQ(runKestrelIn(board).exitCode, 0);
      writeFile(board.file("KESTREL.CFG"), configurationWith(o.line, value));
      const auto before = filesIn(board);
      const ChildResult result = runKestrelIn(board);
      const std::string where = "line " + std::to_string(o.line) + " as " + value;
      EXPECT_EQ(result.exitCode, 1) << where << ":\n" << result.output;
      const std::string message = "Error Opening " + value + " file for Output ...... Aborting!";
      const size_t at = result.output.find(message + "\n" + collision + "\n");
      EXPECT_NE(at, std::string::npos) << where << ":\n" << result.output;
      const auto after = filesIn(board);
      for (const std::string& input : kInputs)
        EXPECT_EQ(after.at(input), before.at(input)) << where << ": " << input;
      EXPECT_EQ(after.at(value), before.at(value)) << where << ": " << value;
      // kestrel's own lines stop it before any bulletin, the tally or the
      // marker is put in place (what it stages for the next run aside).
      if (o.line != 5 && o.line != 6 && o.line != 15 && o.line != 16) {
        for (const auto& [file, bytes] : before)
          EXPECT_EQ(after.at(file), bytes) << where << ": " << file;
        for (const auto& [file, bytes] : after)
          EXPECT_TRUE(before.count(file) == 1 || file.rfind("out/", 0) != 0)
              << where << ": " << file;
      }
    }
  }
}

// The files kept in the current directory, each with what the second line
// of the message calls it. Those after kestrel.pos exist only during a
// run (or are left by one that was killed), so a board that has had a
// good run has none of them.
const struct {
  const char* name;
  const char* what;
} kKeptFiles[] = {
    {"kestally.dat", "the download tally"},
    {"kestrel.dat", "the resume marker"},
    {"kestrel.lck", "the run lock"},
    {"kesrecnt.log", "the last callers log"},
    {"kestrel.pos", "the resume position"},
    {"kestally.new", "the working copy of the tally"},
    {"kestrel.new", "the waiting resume marker"},
    {"kestrel.pos.new", "the waiting resume position"},
    {"kestrel.bul.new", "the waiting downloads bulletin's record"},
    {"kestrel.chk", "the tally fingerprint"},
};

TEST(ConfigurationSlips, AnOutputNamingAKeptFileStopsAndLeavesItAsItWas) {
  TempDir prepared;
  writeBoard(prepared.path(), callerLogStart() + callerLogText(1, 40, 10), 20);
  ASSERT_EQ(runKestrelIn(prepared).exitCode, 0);
  const auto kept = filesIn(prepared);
  for (const char* name : {"kestally.dat", "kestrel.dat", "kestrel.lck", "kesrecnt.log"})
    ASSERT_EQ(kept.count(name), 1u) << name << " after a good run";
  const std::vector<std::string> configuration = boardConfigurationLines();
  for (const int line : {3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 15, 16}) {
    for (const auto& k : kKeptFiles) {
      TempDir board;
      std::filesystem::copy(prepared.path(), board.path(),
                            std::filesystem::copy_options::recursive |
                                std::filesystem::copy_options::overwrite_existing);
      writeFile(board.file("KESTREL.CFG"), configurationWith(line, k.name));
      const auto before = filesIn(board);
      const ChildResult result = runKestrelIn(board);
      const std::string where = "line " + std::to_string(line) + " as " + k.name;
      EXPECT_EQ(result.exitCode, 1) << where << ":\n" << result.output;
      const std::string message = std::string("Error Opening ") + k.name +
                                  " file for Output ...... Aborting!\nSame file as " + k.what +
                                  " " + k.name + "\n";
      EXPECT_NE(result.output.find(message), std::string::npos) << where << ":\n" << result.output;
      const auto after = filesIn(board);
      if (before.count(k.name) == 1) {
        ASSERT_EQ(after.count(k.name), 1u) << where;
        EXPECT_EQ(after.at(k.name), before.at(k.name)) << where;
      } else {
        EXPECT_EQ(after.count(k.name), 0u) << where << ": left behind";
      }
      // The run before the failing program changed nothing either: the
      // log has not grown since the board's good run. (The history
      // records that run, which took nothing. The board is a copy, so its
      // downloads bulletin is other files than the ones the record names:
      // written again, with the same bytes, and the record with it.)
      for (const auto& [file, bytes] : before) {
        if (file == "keshist.db" || file == "kestrel.bul" || !comparesAcrossRuns(file)) continue;
        ASSERT_EQ(after.count(file), 1u) << where << ": " << file;
        EXPECT_EQ(after.at(file), bytes) << where << ": " << file;
      }
    }
  }
}

TEST(ConfigurationSlips, APathOnAnUnmappedDriveFailsToOpen) {
  ::unsetenv("KESTREL_DRIVE_C");
  const struct {
    int line;
    const char* direction;
  } cases[] = {{2, "Input"}, {7, "Output"}, {11, "Input"}, {13, "Output"}};
  for (const bool otherDriveMapped : {false, true}) {
    if (otherDriveMapped) {
      ::setenv("KESTREL_DRIVE_D", "/", 1);
    } else {
      ::unsetenv("KESTREL_DRIVE_D");
    }
    for (const auto& c : cases) {
      TempDir board;
      writeBoard(board.path(), callerLogStart() + callerLogText(1, 20, 10), 5);
      const std::string path = "C:\\SF\\DISPLAY\\BULLET3.BBS";
      writeFile(board.file("KESTREL.CFG"), configurationWith(c.line, path));
      const ChildResult result = runKestrelIn(board);
      const std::string where =
          "line " + std::to_string(c.line) + (otherDriveMapped ? ", drive D: mapped" : "");
      EXPECT_EQ(result.exitCode, 1) << where << ":\n" << result.output;
      const std::string message = "Error Opening " + path + " file for " + c.direction +
                                  " ...... Aborting!\nDrive C: is not mapped (KESTREL_DRIVE_C "
                                  "is not set)\n";
      EXPECT_NE(result.output.find(message), std::string::npos) << where << ":\n" << result.output;
      for (const auto& entry : std::filesystem::directory_iterator(board.path()))
        EXPECT_NE(entry.path().filename().string().rfind("C:", 0), 0u) << where;
    }
  }
  ::unsetenv("KESTREL_DRIVE_D");
}

}  // namespace
}  // namespace kestrel::hardening
