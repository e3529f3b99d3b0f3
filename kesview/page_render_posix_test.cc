// The web page of the sample board's statistics bulletin, opened in headless Chromium: the
// screenshot shows the screen at its size, with a box glyph and a
// coloured count in the cells where the screen puts them. Skipped when
// chromium is not installed.
#include <gtest/gtest.h>

#include <string>

#include "bulletins/statistics_text.h"
#include "render/html_page.h"
#include "testing/chromium_shot.h"
#include "testing/sample_board.h"
#include "testing/screen_rows.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::findOnPath;
using testing::Image;
using testing::near;
using testing::programPath;
using testing::readFile;
using testing::Rgb;
using testing::runProgram;
using testing::TempDir;
using testing::writeFile;

// The page's own margin around the screen, in CSS pixels.
constexpr int kPageMargin = 16;

struct Box {
  int left = 0;
  int top = 0;
  int right = 0;  // past the last pixel
  int bottom = 0;
};

// The pixels that are exactly black: the screen's background.
Box blackArea(const Image& image) {
  Box box{image.width, image.height, 0, 0};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!near(image.at(x, y), {0, 0, 0}, 0)) continue;
      box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
             std::max(box.bottom, y + 1)};
    }
  }
  return box;
}

// How many pixels of the colour lie in the part of a cell between the
// fractions from and to of its width and height (0, 0, 1, 1: all of it).
int pixelsInCell(const Image& image, const Box& screen, int column, int row, const Rgb& colour,
                 double from = 0, double to = 1) {
  const double advance = (screen.right - screen.left) / 80.0;
  const int x0 = screen.left + static_cast<int>((column - 1 + from) * advance + 0.5);
  const int x1 = screen.left + static_cast<int>((column - 1 + to) * advance + 0.5);
  const int y0 = screen.top + static_cast<int>((row - 1 + from) * kRowHeightPixels + 0.5);
  const int y1 = screen.top + static_cast<int>((row - 1 + to) * kRowHeightPixels + 0.5);
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += near(image.at(x, y), colour, 24) ? 1 : 0;
  }
  return count;
}

TEST(PageRenderTest, ChromiumShowsTheStatisticsBulletinCellByCell) {
  const std::string chromium = findOnPath("chromium");
  KESTREL_NEEDS_TOOL(!chromium.empty(), "chromium");
  TempDir dir;
  const auto board = testing::runSampleBoard(dir);
  ASSERT_EQ(board.exitCode, 0) << board.output;
  const std::string statistics = testing::sampleBoardLine(dir, 7);
  const std::string bulletin = readFile(dir.file(statistics));
  const auto page = runProgram({programPath("kesview"), "--html", statistics}, dir.path());
  ASSERT_EQ(page.exitCode, 0) << page.output;
  writeFile(dir.file("page.html"), page.output);

  const testing::ScreenRows screen = testing::layOut(bulletin);
  ASSERT_EQ(screen.rowCount(), static_cast<int>(statisticsLineCount()));
  const int rowsHigh = screen.rowCount() * kRowHeightPixels;
  Image image;
  std::string output;
  ASSERT_TRUE(testing::takeScreenshot(chromium, dir.file("page.html"), 1000, rowsHigh + 80,
                                      dir.path(), image, output))
      << output;

  // A row of kRowHeightPixels for each line, 80 monospace advances wide, after the margin.
  const Box area = blackArea(image);
  EXPECT_EQ(area.left, kPageMargin);
  EXPECT_EQ(area.top, kPageMargin);
  EXPECT_EQ(area.bottom - area.top, rowsHigh);
  EXPECT_NEAR((area.right - area.left) / 80.0, 0.6 * kFontPixels, 0.1 * kFontPixels);

  // The top left corner of the frame, dark grey (bold black), is in
  // column 4 of row 3: its strokes run right and down from the middle of
  // the cell, so its top left quarter stays black, as does column 3.
  ASSERT_EQ(screen.cell(4, 3).glyph, '\xc9');
  ASSERT_EQ(screen.cell(4, 3).foreground, kDarkGrey);
  const Rgb darkGrey{0x55, 0x55, 0x55};
  EXPECT_GT(pixelsInCell(image, area, 4, 3, darkGrey, 0.5, 1), 4);
  EXPECT_EQ(pixelsInCell(image, area, 4, 3, darkGrey, 0, 0.3), 0);
  EXPECT_EQ(pixelsInCell(image, area, 3, 3, darkGrey), 0);

  // The Ansi Users count in bright cyan from column 67 of row 4, after
  // its label in dark cyan; the cells around it show nothing of that colour.
  ASSERT_EQ(screen.rowText(4).substr(55, 11), "Ansi Users ");
  const size_t digits = screen.rowText(4).find(' ', 66) - 66;
  ASSERT_GE(digits, 1u);
  ASSERT_EQ(screen.cell(67, 4).foreground, kLightCyan);
  const Rgb lightCyan{0x55, 0xff, 0xff};
  const int last = 66 + static_cast<int>(digits);
  for (int column = 67; column <= last; ++column) {
    EXPECT_GT(pixelsInCell(image, area, column, 4, lightCyan), 4) << column;
  }
  EXPECT_EQ(pixelsInCell(image, area, 66, 4, lightCyan), 0);
  EXPECT_EQ(pixelsInCell(image, area, last + 1, 4, lightCyan), 0);
  EXPECT_EQ(pixelsInCell(image, area, 61, 4, lightCyan), 0);
  EXPECT_GT(pixelsInCell(image, area, 61, 4, {0x00, 0xaa, 0xaa}), 4);
}

}  // namespace
}  // namespace kestrel
