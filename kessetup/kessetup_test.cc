// kessetup on the screen model: the form's tables, where the cursor
// stands while each field is read, and writing the file.
#include "kessetup/kessetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "console/screen_model.h"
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
  std::string readLine(size_t maxLength) override {
    const ScreenModel& s = screen();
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

std::string defaultsFile() {
  std::string bytes;
  for (const SetupField& field : setupFields()) bytes += std::string(field.fallback) + "\r\n";
  return bytes;
}

TEST(SetupForm, EveryLabelLineIsSixtyNineWideAndShowsItsDefaultAtTheField) {
  for (const auto& line : firstScreenLines()) EXPECT_EQ(line.size(), 69u) << line;
  for (const auto& line : secondScreenLines()) EXPECT_EQ(line.size(), 69u) << line;
  for (size_t i = 0; i < setupFields().size(); ++i) {
    const SetupField& field = setupFields()[i];
    const std::string& label =
        i < kFieldsPerScreen
            ? firstScreenLines()[static_cast<size_t>(field.windowRow - 1)]
            : secondScreenLines()[static_cast<size_t>(field.windowRow - kSecondScreenFirstRow)];
    EXPECT_EQ(label.substr(kFieldColumn - 1, std::string(field.fallback).size()), field.fallback)
        << "configuration line " << i + 1;
    EXPECT_EQ(field.maxLength, i == 0 ? 25u : 34u);
  }
}

TEST(Kessetup, ReadsEachFieldWithTheCursorOnTheFirstCharacterOfItsDefault) {
  TempDir dir;
  const std::string path = dir.file("k.cfg");
  const char* argv[] = {"kessetup", path.c_str()};
  RecordingConsole console(std::string(16, '\r'));
  EXPECT_EQ(runKessetup(2, argv, console), kExitSuccess);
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
  EXPECT_EQ(writeSetupFile(console, dir.file("a.cfg"), answers), kExitSuccess);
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
  const char* argv[] = {"kessetup", path.c_str()};
  ScreenConsole console(std::string(16, '\r'));
  EXPECT_EQ(runKessetup(2, argv, console), kExitFailure);
  const std::string message = "Error Opening " + path + " for Output...Aborting!";
  EXPECT_EQ(console.screen().textAt(11, 7, message.size()), message);
  EXPECT_EQ(console.screen().cell(11, 7).foreground, kWhite);
  EXPECT_EQ(console.screen().cell(11, 7).background, kBlack);
  EXPECT_EQ(console.screen().bells(), 1);
  EXPECT_EQ(readFile(path), "<missing>");
}

TEST(Kessetup, TheConfigurationItReplacesIsKeptAsBak) {
  static const struct {
    const char* what;
    const char* before;     // the configuration there before, or nullptr
    const char* bakBefore;  // the .bak there before, or nullptr
  } cases[] = {
      {"a first configuration leaves no copy", nullptr, nullptr},
      {"the old one is kept", "old\r\n", nullptr},
      {"an older copy gives way to the last one", "old\r\n", "older\r\n"},
      {"an empty configuration is kept empty", "", nullptr},
  };
  for (const auto& c : cases) {
    TempDir dir;
    if (c.before != nullptr) testing::writeFile(dir.file("a.cfg"), c.before);
    if (c.bakBefore != nullptr) testing::writeFile(dir.file("a.cfg.bak"), c.bakBefore);
    ScreenConsole console;
    EXPECT_EQ(writeSetupFile(console, dir.file("a.cfg"), SetupAnswers{}), kExitSuccess) << c.what;
    EXPECT_EQ(readFile(dir.file("a.cfg")), defaultsFile()) << c.what;
    if (c.before == nullptr) {
      EXPECT_EQ(namesIn(dir), std::vector<std::string>{"a.cfg"}) << c.what;
    } else {
      EXPECT_EQ(readFile(dir.file("a.cfg.bak")), c.before) << c.what;
      EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"a.cfg", "a.cfg.bak"})) << c.what;
    }
  }
}

class KessetupInScratch : public testing::InScratchDirectory {};

TEST_F(KessetupInScratch, ACopyThatCannotBeKeptLeavesTheConfigurationAsItWas) {
  const std::string path = "k.cfg";  // relative: the message fits on row 7
  testing::writeFile(path, "old\r\n");
  std::filesystem::create_directory(path + ".bak");
  ScreenConsole console;
  EXPECT_EQ(writeSetupFile(console, path, SetupAnswers{}), kExitFailure);
  EXPECT_EQ(readFile(path), "old\r\n");
  EXPECT_EQ(namesIn(scratch()), (std::vector<std::string>{path, path + ".bak"}));
  const std::string message = "Error Writing " + path + ".bak file for Output ...... Incomplete!";
  EXPECT_NE(console.screen().textAt(1, 7, 80).find(message), std::string::npos)
      << console.screen().textAt(1, 7, 80);
  EXPECT_NE(console.screen().textAt(1, 8, 80).find_first_not_of(' '), std::string::npos)
      << "a reason on row 8";
}

}  // namespace
}  // namespace kestrel
