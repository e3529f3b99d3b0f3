// Tests of the progress figure of the user file scans.
#include "board/user_file_scan.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/plain_console.h"
#include "console/screen_model.h"

namespace kestrel {
namespace {

// The same counts go to two screens, one through ProgressFigure and one as whole text, and row 13
// must agree after each. A digit left stale by a partial write shows up here: 1099 to 1100
// rewrites only the last three digits.
TEST(ProgressFigure, LeavesTheScreenOfTheWholeFigureAfterEveryValue) {
  ScreenConsole figureConsole;
  ScreenConsole wholeConsole;
  ProgressFigure figure(49, 13);
  // A scan's counts, carrying through nines and gaining digits, then
  // values that jump, repeat, or keep their width.
  std::vector<int32_t> counts;
  for (int32_t count = 1; count <= 1100; ++count) counts.push_back(count);
  // 1100 repeats the loop's last value, 4999 steps back at the same width, and 10000 follows a
  // figure of all nines, which cannot be raised in place.
  for (int32_t count : {1100, 5000, 5001, 4999, 9999, 10000, 123456, 2147483647}) {
    counts.push_back(count);
  }
  // Zero means nothing is shown yet, so the first count must report a new width.
  size_t previousWidth = 0;
  for (const int32_t count : counts) {
    const bool wider = figure.show(figureConsole, count);
    char buffer[16];
    const std::string_view text = countText(count, buffer);
    writeAt(wholeConsole, 49, 13, text);
    ASSERT_EQ(figureConsole.screen().rowText(13), wholeConsole.screen().rowText(13)) << count;
    EXPECT_EQ(wider, text.size() != previousWidth) << count;
    if (wider) {
      EXPECT_EQ(figureConsole.screen().cursorColumn(), wholeConsole.screen().cursorColumn());
    }
    previousWidth = text.size();
  }
}

TEST(ProgressFigure, OnPlainOutputPrintsTheLastValueOfTheScan) {
  std::vector<std::string> lines;
  PlainConsole console([&](std::string_view line, PlainStream) { lines.emplace_back(line); },
                       nullptr);
  writeAt(console, 5, 13, "Checking User ");
  // The text starts in column 5 and takes 14 columns, so the figure follows at 19.
  ProgressFigure figure(19, 13);
  for (int32_t count = 1; count <= 123457; ++count) {
    if (figure.show(console, count)) console.writeProgress(" to find all New Users!");
  }
  if (figure.finish(console)) console.writeProgress(" to find all New Users!");
  // The first finish left no noted count, so a second has nothing to draw.
  EXPECT_FALSE(figure.finish(console));
  console.flush();
  EXPECT_EQ(lines, std::vector<std::string>{"Checking User 123457 to find all New Users!"});
}

}  // namespace
}  // namespace kestrel
