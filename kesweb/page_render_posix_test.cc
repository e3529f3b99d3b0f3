// Pages of the sample board's site, with a history of forty nights,
// opened in headless Chromium: the index shows the board's name in the
// header, a bulletin page the bulletin's box and colours on its black
// screen, and a history page its charts.
// Skipped when chromium is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "kesweb/test_history.h"
#include "testing/chromium_shot.h"
#include "testing/sample_board.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::countPixels;
using testing::findOnPath;
using testing::Image;
using testing::programPath;
using testing::Rgb;
using testing::TempDir;

constexpr Rgb kHeader{0x00, 0x00, 0x80};
constexpr Rgb kWhite{0xff, 0xff, 0xff};
constexpr Rgb kBar{0x1f, 0x6f, 0xd0};

// The pixels of colour in the rectangle from (x0, y0) to before (x1, y1).
int pixelsIn(const Image& image, int x0, int y0, int x1, int y1, const Rgb& colour) {
  int count = 0;
  for (int y = y0; y < y1 && y < image.height; ++y) {
    for (int x = x0; x < x1 && x < image.width; ++x) {
      count += testing::near(image.at(x, y), colour, 24) ? 1 : 0;
    }
  }
  return count;
}

class SitePages : public ::testing::Test {
 protected:
  void SetUp() override {
    chromium_ = findOnPath("chromium");
    if (chromium_.empty()) return;
    const auto board = testing::runSampleBoard(dir_);
    ASSERT_EQ(board.exitCode, 0) << board.output;
    testing::recordNights(dir_.file("keshist.db"), 40, {"ANNA KOWALSKI"}, {"GAME.ZIP"});
    const auto site =
        testing::runProgram({programPath("kesweb"), "KESTREL.CFG", "site"}, dir_.path());
    ASSERT_EQ(site.exitCode, 0) << site.output;
  }
  Image shot(const std::string& page) {
    Image image;
    std::string output;
    EXPECT_TRUE(testing::takeScreenshot(chromium_, dir_.file("site/" + page), 1000, 900,
                                        dir_.path(), image, output))
        << output;
    return image;
  }

  std::string chromium_;
  TempDir dir_;
};

TEST_F(SitePages, TheIndexShowsTheBoardsNameInItsHeader) {
  KESTREL_NEEDS_TOOL(!chromium_.empty(), "chromium");
  const Image image = shot("index.html");
  ASSERT_GT(image.width, 0);
  // The header runs the page's width at its top, the name in white in
  // its first line, the links below it.
  EXPECT_GT(pixelsIn(image, 0, 0, image.width, 8, kHeader), image.width * 6);
  const int name = pixelsIn(image, 16, 8, 400, 36, kWhite);
  EXPECT_GT(name, 150);
  EXPECT_EQ(pixelsIn(image, 600, 8, image.width, 36, kWhite), 0);
}

TEST_F(SitePages, ABulletinPageShowsTheBoxesAndColoursOfItsScreen) {
  KESTREL_NEEDS_TOOL(!chromium_.empty(), "chromium");
  const Image image = shot("statistics.html");
  ASSERT_GT(image.width, 0);
  // The screen's black, the frame in dark grey and the counts in bright
  // cyan with their labels in dark cyan, as the statistics bulletin draws them.
  EXPECT_GT(countPixels(image, {0, 0, 0}, 0), 80 * 9 * 19 * 10);
  EXPECT_GT(countPixels(image, {0x55, 0x55, 0x55}, 8), 200);
  EXPECT_GT(countPixels(image, {0x55, 0xff, 0xff}, 24), 100);
  EXPECT_GT(countPixels(image, {0x00, 0xaa, 0xaa}, 24), 100);
  EXPECT_EQ(countPixels(image, kBar, 8), 0);
}

TEST_F(SitePages, AHistoryPageShowsItsCharts) {
  KESTREL_NEEDS_TOOL(!chromium_.empty(), "chromium");
  const Image image = shot("days.html");
  ASSERT_GT(image.width, 0);
  // Forty days of one call each: the callers chart, the first on the
  // page, is a row of full-height bars.
  const int bars = countPixels(image, kBar, 8);
  EXPECT_GT(bars, 40 * 100);
  int tallest = 0;
  for (int x = 0; x < image.width; ++x) {
    int run = 0;
    for (int y = 0; y < image.height; ++y) {
      run = testing::near(image.at(x, y), kBar, 8) ? run + 1 : 0;
      tallest = std::max(tallest, run);
    }
  }
  EXPECT_GT(tallest, 100);
}

}  // namespace
}  // namespace kestrel
