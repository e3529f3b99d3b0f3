// kessetup on the screen model: the form's tables, where the cursor
// stands while each field is read, and writing the file.
#include "kessetup/kessetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "kessetup/backups.h"
#include "kessetup/setup_form.h"
#include "platform/exit_codes.h"
#include "testing/test_support.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

using testing::namesIn;
using testing::readFile;
using testing::TempDir;

// Records, as each field is read, the cursor and the text from it.
class RecordingConsole : public ScreenConsole {
 public:
  using ScreenConsole::ScreenConsole;
  // The snapshot is taken before the base call, so it shows the form as the user meets the field
  // and not what reading the answer leaves behind.
  std::string readLine(size_t maxLength) override {
    const ScreenModel& s = screen();
    // Forty characters are more than the longest default, which has 26, so a test can compare any
    // default with the start of this text.
    fields.push_back({s.cursorColumn(), s.cursorRow(), maxLength,
                      s.textAt(s.cursorColumn(), s.cursorRow(), 40)});
    return ScreenConsole::readLine(maxLength);
  }
  struct Field {
    int column, row;
    size_t maxLength;
    std::string textFromCursor;
  };
  std::vector<Field> fields;
};

// The file that sixteen empty answers must give. It is built from the field table, so a changed
// default needs no edit here; the last line ends in CR LF like the others.
std::string defaultsFile() {
  std::string bytes;
  for (const SetupField& field : setupFields()) bytes += std::string(field.fallback) + "\r\n";
  return bytes;
}

TEST(SetupForm, EveryLabelLineIsSixtyNineWideAndShowsItsDefaultAtTheField) {
  // size() counts bytes, and a box-drawing character takes three of them in UTF-8, so 69 also
  // shows that the line was converted to one byte per character.
  for (const auto& line : firstScreenLines()) EXPECT_EQ(line.size(), 69u) << line;
  for (const auto& line : secondScreenLines()) EXPECT_EQ(line.size(), 69u) << line;
  for (size_t i = 0; i < setupFields().size(); ++i) {
    const SetupField& field = setupFields()[i];
    // Window rows count from 1 and the second table begins at row 4: row 4 is index 3 of the first
    // screen but index 0 of the second.
    const std::string& label =
        i < kFieldsPerScreen
            ? firstScreenLines()[static_cast<size_t>(field.windowRow - 1)]
            : secondScreenLines()[static_cast<size_t>(field.windowRow - kSecondScreenFirstRow)];
    // The column counts from 1 too, so column 34 is offset 33. A default edited in only one of the
    // two tables fails here.
    EXPECT_EQ(label.substr(kFieldColumn - 1, std::string(field.fallback).size()), field.fallback)
        << "configuration line " << i + 1;
    EXPECT_EQ(field.maxLength, i == 0 ? 25u : 34u);
  }
}

TEST(Kessetup, ReadsEachFieldWithTheCursorOnTheFirstCharacterOfItsDefault) {
  TempDir dir;
  const std::string path = dir.file("k.cfg");
  RecordingConsole console(std::string(16, '\r'));
  EXPECT_EQ(runKessetup({path}, console), kExitSuccess);
  ASSERT_EQ(console.fields.size(), 16u);
  for (size_t i = 0; i < 16; ++i) {
    const auto& f = console.fields[i];
    const std::string fallback = setupFields()[i].fallback;
    EXPECT_EQ(f.column, kFormLeft + kFieldColumn - 1) << i + 1;
    EXPECT_EQ(f.row, 13 + static_cast<int>(i % 8)) << i + 1;
    EXPECT_EQ(f.maxLength, setupFields()[i].maxLength);
    EXPECT_EQ(f.textFromCursor.substr(0, fallback.size()), fallback) << i + 1;
  }
  EXPECT_EQ(readFile(path), defaultsFile());
  // The form is black on light grey inside the window only.
  const ScreenModel& s = console.screen();
  EXPECT_EQ(s.cell(kFormLeft, kFormTop).background, kLightGrey);
  EXPECT_EQ(s.cell(kFormRight, kFormBottom).background, kLightGrey);
  EXPECT_EQ(s.cell(kFormLeft, kFormTop).foreground, kBlack);
  EXPECT_EQ(s.cell(kFormLeft - 1, kFormTop).background, kBlack);
  EXPECT_EQ(s.cell(kFormRight + 1, kFormBottom).background, kBlack);
  EXPECT_EQ(s.cell(kFormLeft, kFormBottom + 1).background, kBlack);
}

TEST(Kessetup, OnlyEmptyAnswersTakeTheirDefault) {
  TempDir dir;
  SetupAnswers answers;
  answers[0] = "   ";
  answers[1] = "NONE";
  answers[15] = "none";
  ScreenConsole console;
  EXPECT_EQ(writeSetupFile(console, dir.file("a.cfg"), answers, builtInDefaults()), kExitSuccess);
  std::string expected;
  for (size_t i = 0; i < answers.size(); ++i) {
    expected += (answers[i].empty() ? std::string(setupFields()[i].fallback) : answers[i]) + "\r\n";
  }
  EXPECT_NE(expected, defaultsFile());
  EXPECT_EQ(readFile(dir.file("a.cfg")), expected);
}

TEST(Kessetup, AFileThatCannotBeCreatedIsReportedOnRowSevenAndNothingIsWritten) {
  // Relative, so that the message fits on row 7.
  const std::string path = "kessetup-no-such-directory/k.cfg";
  ScreenConsole console(std::string(16, '\r'));
  EXPECT_EQ(runKessetup({path}, console), kExitFailure);
  const std::string message = "Error Opening " + path + " for Output...Aborting!";
  EXPECT_EQ(console.screen().textAt(11, 7, message.size()), message);
  EXPECT_EQ(console.screen().cell(11, 7).foreground, kWhite);
  EXPECT_EQ(console.screen().cell(11, 7).background, kBlack);
  EXPECT_EQ(console.screen().bells(), 1);
  EXPECT_EQ(readFile(path), "<missing>");
}

// The copies, newest first: a.cfg.bak, then a.cfg.bak.1 to a.cfg.bak.4.
TEST(Kessetup, TheConfigurationsItReplacesAreKeptFiveDeep) {
  static const struct {
    const char* what;
    const char* before;               // the configuration there before, or nullptr
    std::vector<std::string> copies;  // the copies there before, newest first
    std::vector<std::string> after;   // the copies after one run, newest first
  } cases[] = {
      {"a first configuration leaves no copy", nullptr, {}, {}},
      {"the old one is kept", "old\r\n", {}, {"old\r\n"}},
      {"an empty configuration is kept empty", "", {}, {""}},
      {"the last copy moves one older", "old\r\n", {"c0"}, {"old\r\n", "c0"}},
      {"four copies become five",
       "old\r\n",
       {"c0", "c1", "c2", "c3"},
       {"old\r\n", "c0", "c1", "c2", "c3"}},
      {"of five, the oldest is dropped",
       "old\r\n",
       {"c0", "c1", "c2", "c3", "c4"},
       {"old\r\n", "c0", "c1", "c2", "c3"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::string path = dir.file("a.cfg");
    if (c.before != nullptr) testing::writeFile(path, c.before);
    for (size_t i = 0; i < c.copies.size(); ++i)
      testing::writeFile(backupName(path, i), c.copies[i]);
    ScreenConsole console;
    EXPECT_EQ(writeSetupFile(console, path, SetupAnswers{}, builtInDefaults()), kExitSuccess)
        << c.what;
    EXPECT_EQ(readFile(path), defaultsFile()) << c.what;
    std::vector<std::string> names = {"a.cfg"};
    for (size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ(readFile(backupName(path, i)), c.after[i]) << c.what << ", copy " << i;
      names.push_back(i == 0 ? "a.cfg.bak" : "a.cfg.bak." + std::to_string(i));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(namesIn(dir), names) << c.what;
  }
}

// A configuration made private keeps its copies private too, every
// generation of them.
TEST(Kessetup, TheCopiesHaveTheConfigurationsPermissions) {
  namespace fs = std::filesystem;
  TempDir dir;
  const std::string path = dir.file("a.cfg");
  testing::writeFile(path, "original\r\n");
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  ScreenConsole console;
  for (int run = 0; run < 2; ++run)
    ASSERT_EQ(writeSetupFile(console, path, SetupAnswers{}, builtInDefaults()), kExitSuccess);
  for (const std::string& file : {path, backupName(path, 0), backupName(path, 1)})
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write)
        << file;
}

// The slip the copies are for: two runs that each took the defaults for
// a board's configuration still leave it whole, one copy back.
TEST(Kessetup, ASecondRunKeepsTheConfigurationOfBeforeTheFirst) {
  TempDir dir;
  const std::string path = dir.file("a.cfg");
  testing::writeFile(path, "original\r\n");
  ScreenConsole console;
  SetupAnswers first;
  first[0] = "First";
  ASSERT_EQ(writeSetupFile(console, path, first, builtInDefaults()), kExitSuccess);
  ASSERT_EQ(writeSetupFile(console, path, SetupAnswers{}, builtInDefaults()), kExitSuccess);
  EXPECT_EQ(readFile(backupName(path, 1)), "original\r\n");
  EXPECT_EQ(readFile(backupName(path, 0)).substr(0, 7), "First\r\n");
}

// What an empty answer takes: the file's own value, line by line, where
// the file has one.
TEST(Kessetup, AnExistingConfigurationGivesTheFormItsDefaults) {
  const std::string longPath = "/srv/dos/drive_c/sf/work/a-path-longer-than-a-field.log";
  static const struct {
    const char* what;
    const char* file;                                     // nullptr: no file
    std::vector<std::pair<size_t, std::string>> changed;  // line (from 1), default
  } cases[] = {
      {"no file: the built-in defaults", nullptr, {}},
      {"an empty file: the built-in defaults", "", {}},
      {"a file of fifteen lines: line 16 built in",
       "Harbour\r\nC."
       "LOG\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n",
       {{1, "Harbour"},
        {2, "C.LOG"},
        {3, "3"},
        {4, "4"},
        {5, "5"},
        {6, "6"},
        {7, "7"},
        {8, "8"},
        {9, "9"},
        {10, "10"},
        {11, "11"},
        {12, "12"},
        {13, "13"},
        {14, "14"},
        {15, "15"}}},
      {"an empty line: built in; blanks and NONE as they are",
       "\nNONE\n  \n",
       {{2, "NONE"}, {3, "  "}}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    if (c.file != nullptr) testing::writeFile(dir.file("a.cfg"), c.file);
    SetupAnswers expected = builtInDefaults();
    for (const auto& [line, value] : c.changed) expected[line - 1] = value;
    EXPECT_EQ(formDefaults(dir.file("a.cfg")), expected) << c.what;
  }
  // A value longer than its field is kept whole: Enter leaves its line as
  // it was.
  TempDir dir;
  testing::writeFile(dir.file("a.cfg"),
                     "Harbour Light BBS of the Long Name\r\n" + longPath + "\r\n");
  const SetupAnswers defaults = formDefaults(dir.file("a.cfg"));
  EXPECT_EQ(defaults[0], "Harbour Light BBS of the Long Name");
  EXPECT_EQ(defaults[1], longPath);
}

// Each field shows the board's value, over the built-in one that the label
// line holds, and Enter on every field writes the board's file again.
TEST(Kessetup, TheFormEditsTheBoardItIsGiven) {
  TempDir dir;
  const std::string path = dir.file("k.cfg");
  std::vector<std::string> values = {"Harbour Light BBS"};
  for (int line = 2; line <= 16; ++line)
    values.push_back("/srv/bbs/" + std::to_string(line) + ".X");
  values[6] = std::string(34, '7') + "-and-more";  // longer than its field
  std::string board;
  for (const auto& value : values) board += value + "\r\n";
  testing::writeFile(path, board);
  RecordingConsole console(std::string(16, '\r'));
  EXPECT_EQ(runKessetup({path}, console), kExitSuccess);
  ASSERT_EQ(console.fields.size(), 16u);
  for (size_t i = 0; i < 16; ++i) {
    const std::string fallback = setupFields()[i].fallback;
    std::string shown = values[i].substr(0, setupFields()[i].maxLength);
    shown.resize(std::max(shown.size(), fallback.size()), ' ');
    EXPECT_EQ(console.fields[i].textFromCursor.substr(0, shown.size()), shown) << i + 1;
  }
  // The label lines keep their text up to the field, and their frame.
  const ScreenModel& s = console.screen();
  EXPECT_EQ(s.textAt(kFormLeft, kFormTop + 3, kFieldColumn - 1),
            secondScreenLines()[0].substr(0, kFieldColumn - 1));
  EXPECT_EQ(s.textAt(kFormLeft + 68, kFormTop + 3, 1), cp437("║"));
  EXPECT_EQ(readFile(path), board);
  EXPECT_EQ(readFile(backupName(path, 0)), board);
}

// Relative names used in the test land in scratch(), which is the directory it lists afterwards.
class KessetupInScratch : public testing::InScratchDirectory {};

// A copy that is a directory, the newest or an older one: nothing moves.
TEST_F(KessetupInScratch, ACopyThatCannotBeKeptLeavesTheConfigurationAsItWas) {
  const std::string path = "k.cfg";  // relative: the message fits on row 7
  for (const char* directory : {"k.cfg.bak", "k.cfg.bak.2"}) {
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      std::filesystem::remove_all(entry.path());
    }
    testing::writeFile(path, "old\r\n");
    testing::writeFile("k.cfg.bak.1", "older\r\n");
    std::filesystem::create_directory(directory);
    const std::vector<std::string> before = namesIn(scratch());
    ScreenConsole console;
    EXPECT_EQ(writeSetupFile(console, path, SetupAnswers{}, builtInDefaults()), kExitFailure);
    EXPECT_EQ(readFile(path), "old\r\n");
    EXPECT_EQ(readFile("k.cfg.bak.1"), "older\r\n");
    EXPECT_EQ(namesIn(scratch()), before);
    const std::string message =
        "Error Writing " + std::string(directory) + " file for Output ...... Incomplete!";
    EXPECT_NE(console.screen().textAt(1, 7, 80).find(message), std::string::npos)
        << console.screen().textAt(1, 7, 80);
    EXPECT_NE(console.screen().textAt(1, 8, 80).find_first_not_of(' '), std::string::npos)
        << "a reason on row 8";
  }
}

}  // namespace
}  // namespace kestrel
