// The screen model, the plain console and the open-failure message.
#include <gtest/gtest.h>

#include <vector>

#include "console/open_failure.h"
#include "console/plain_console.h"
#include "console/screen_model.h"

namespace kestrel {
namespace {

TEST(ScreenModel, WritesAtWindowRelativePositionsAndIgnoresOffScreenMoves) {
  ScreenConsole console;
  writeAt(console, 5, 13, "Processing Caller ");
  console.moveTo(0, 13);
  console.moveTo(81, 13);
  console.write("#12");
  EXPECT_EQ(console.screen().textAt(5, 13, 21), "Processing Caller #12");
  console.setWindow(5, 10, 75, 21);
  console.setBackground(kLightGrey);
  console.setTextColour(kBlack);
  console.fillWindow();
  writeAt(console, 34, 4, "x");
  EXPECT_EQ(console.screen().cell(38, 13).glyph, 'x');
  EXPECT_EQ(console.screen().cell(5, 10).background, kLightGrey);
  EXPECT_EQ(console.screen().cell(4, 10).background, kBlack);
}

TEST(ScreenModel, BellTakesNoColumn) {
  ScreenConsole console;
  writeAt(console, 1, 7, "\aAB\a");
  EXPECT_EQ(console.screen().textAt(1, 7, 3), "AB ");
  EXPECT_EQ(console.screen().bells(), 2);
}

TEST(ScreenModel, StatusClearsTheRowUnderItUnlessAskedToLeaveIt) {
  // A message of 120 characters runs on into the row under the status row.
  const auto rows = [](void (*show)(Console&, int, std::string_view)) {
    ScreenConsole console;
    writeAt(console, 1, 12, "above");
    writeAt(console, 1, kStatusRow, std::string(120, 'x'));
    show(console, 5, "next");
    return std::vector<std::string>{console.screen().rowText(12),
                                    console.screen().rowText(kStatusRow),
                                    console.screen().rowText(kStatusRow + 1)};
  };
  const std::string blank(80, ' ');
  const std::string above = "above" + std::string(75, ' ');
  const std::string next = "    next" + std::string(72, ' ');
  EXPECT_EQ(rows(showStatus), (std::vector<std::string>{above, next, blank}));
  EXPECT_EQ(rows(showStatusRowOnly),
            (std::vector<std::string>{above, next, std::string(40, 'x') + std::string(40, ' ')}));
}

TEST(ScreenConsole, LineInputEditsAndLimits) {
  ScreenConsole console(
      "abc\x7f"
      "d\x1b[Dx\x1b[A\r"
      "123456\r");
  console.moveTo(10, 5);
  EXPECT_EQ(console.readLine(25), "abx");
  EXPECT_EQ(console.screen().textAt(10, 5, 4), "abx ");
  console.moveTo(10, 6);
  EXPECT_EQ(console.screen().bells(), 0);
  EXPECT_EQ(console.readLine(4), "1234");
  // The two keys that found the field full: the bell each time, the
  // cursor stays after the last character.
  EXPECT_EQ(console.screen().bells(), 2);
  EXPECT_EQ(console.screen().cursorColumn(), 14);
  EXPECT_EQ(console.readLine(4), "");
}

TEST(PlainConsole, PrintsEachMessageOnceInTheOrderWritten) {
  std::vector<std::string> lines;
  PlainConsole console([&](std::string_view l, PlainStream) { lines.emplace_back(l); }, nullptr);
  writeAt(console, 29, 1, "Orv Software Presents!");
  writeAt(console, 5, 13, "Processing Caller ");
  for (const char* n : {"#1", "#22", "#3"}) {
    console.moveTo(23, 13);
    console.writeProgress(n);
  }
  showStatus(console, 1, "Creating Statistic Files a and b...");
  showOpenFailure(console, "x.dat", Direction::kOutput);
  showFailureReason(console, "Permission denied");
  console.flush();
  EXPECT_EQ(lines, (std::vector<std::string>{"Orv Software Presents!", "Processing Caller #32",
                                             "Creating Statistic Files a and b...",
                                             "Error Opening x.dat file for Output ...... Aborting!",
                                             "Permission denied"}));
}

// Failure messages and their reasons (rows 6 to 8) go to the failure
// stream, everything else to the output stream, long lines included.
TEST(PlainConsole, SendsTheMessageRowsToTheFailureStream) {
  std::vector<std::pair<std::string, PlainStream>> lines;
  PlainConsole console([&](std::string_view l, PlainStream s) { lines.emplace_back(l, s); },
                       nullptr);
  writeAt(console, 29, 1, "Orv Software Presents!");
  writeAt(console, 5, 13, "Processing Caller #1");
  writeAt(console, 11, 6, "Configuration File Name To Long (>150)... Aborting!\a");
  showOpenFailure(console, std::string(100, 'p'), Direction::kInput);
  clearRow(console, 8);  // the long message wrapped onto it
  writeAt(console, 1, 8, "No such file or directory");
  writeAt(console, 1, 9, "after the messages");
  console.flush();
  using enum PlainStream;
  const std::vector<std::pair<std::string, PlainStream>> expected = {
      {"Orv Software Presents!", kOutput},
      {"Processing Caller #1", kOutput},
      {"Configuration File Name To Long (>150)... Aborting!", kFailures},
      {"Error Opening " + std::string(100, 'p') + " file for Input ...... Aborting!", kFailures},
      {"No such file or directory", kFailures},
      {"after the messages", kOutput},
  };
  EXPECT_EQ(lines, expected);
}

// A program's own bytes follow every line the screen held before them,
// so a log of both keeps the order; they pass unchanged.
TEST(PlainConsole, WritesStreamBytesAfterThePendingLines) {
  std::string log;
  PlainConsole console(
      [&](std::string_view l, PlainStream) { log += "line:" + std::string(l) + "\n"; }, nullptr,
      [&](std::string_view bytes, PlainStream s) {
        log += (s == PlainStream::kFailures ? "err:" : "out:") + std::string(bytes);
      });
  writeAt(console, 1, 1, "title");
  console.writeStream("\x1b[0m\xff\n", PlainStream::kOutput);
  console.writeStream("why\n", PlainStream::kFailures);
  EXPECT_EQ(log, "line:title\nout:\x1b[0m\xff\nerr:why\n");
  EXPECT_FALSE(console.outputIsTerminal());
}

// Off a terminal a row may print as other lines than it shows; the screen
// keeps its text, and a later write to the row takes its own text back.
TEST(PlainConsole, PrintsARowsPlainFormInPlaceOfItsText) {
  std::vector<std::pair<std::string, PlainStream>> lines;
  PlainConsole console([&](std::string_view l, PlainStream s) { lines.emplace_back(l, s); },
                       nullptr);
  writeAt(console, 30, 8, "reason");
  console.setPlainForm(8, "reason\nwhere it came from");
  writeAt(console, 1, 9, "next");
  writeAt(console, 1, 10, "replaced");
  console.setPlainForm(10, "not printed");
  writeAt(console, 1, 10, "REPLACED");
  console.flush();
  using enum PlainStream;
  const std::vector<std::pair<std::string, PlainStream>> expected = {
      {"reason", kFailures},
      {"where it came from", kFailures},
      {"next", kOutput},
      {"REPLACED", kOutput}};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(console.screen().textAt(30, 8, 6), "reason");
}

TEST(OpenFailure, CentresTheMessageOnRowSeven) {
  EXPECT_EQ(openFailureColumn("CALLERS.LOG", Direction::kInput), 40 - (11 + 5 + 41) / 2);
  EXPECT_EQ(openFailureColumn("", Direction::kInput), 17);
  EXPECT_EQ(openFailureColumn(std::string(200, 'p'), Direction::kOutput), 1);
  ScreenConsole console;
  showOpenFailure(console, "", Direction::kInput);
  EXPECT_EQ(console.screen().textAt(17, 7, 46), "Error Opening  file for Input ...... Aborting!");
  EXPECT_EQ(console.screen().bells(), 2);
}

TEST(OpenFailure, TheReasonIsCentredOnRowEight) {
  ScreenConsole console;
  showFailureReason(console, "No such file or directory");  // 25 characters
  EXPECT_EQ(console.screen().textAt(28, 8, 25), "No such file or directory");
  showFailureReason(console, std::string(100, 'r'));
  EXPECT_EQ(console.screen().textAt(1, 8, 80), std::string(80, 'r'));
  ScreenConsole untouched;
  showFailureReason(untouched, "");
  EXPECT_FALSE(untouched.screen().touched(1, 8));
}

}  // namespace
}  // namespace kestrel
