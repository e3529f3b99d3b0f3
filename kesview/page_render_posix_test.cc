// The web page of the sample board's statistics bulletin, opened in headless Chromium: the
// screenshot shows the screen at its size, with a box glyph and a
// coloured count in the cells where the screen puts them. Skipped when
// chromium is not installed.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bulletins/statistics_text.h"
#include "kesview/html_page.h"
#include "kesview/test_screen_rows.h"
#include "testing/sample_board.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::programPath;
using testing::readFile;
using testing::runProgram;
using testing::TempDir;
using testing::writeFile;

// The page's own margin around the screen, in CSS pixels.
constexpr int kPageMargin = 16;

std::string findOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path != nullptr ? path : "");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(directory) / program;
    if (!directory.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

// An 8-bit RGB or RGBA PNG, as Chromium writes its screenshots.
struct Image {
  int width = 0;
  int height = 0;
  int channels = 0;
  std::vector<unsigned char> pixels;  // rows of width * channels bytes
  Rgb at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * channels;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
};

uint32_t bigEndian(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

int paeth(int left, int up, int upLeft) {
  const int p = left + up - upLeft;
  const int toLeft = std::abs(p - left);
  const int toUp = std::abs(p - up);
  const int toUpLeft = std::abs(p - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Undoes the per-row filters of the inflated image data.
void unfilter(const std::vector<unsigned char>& raw, Image& image) {
  const size_t stride = static_cast<size_t>(image.width) * image.channels;
  const size_t step = static_cast<size_t>(image.channels);
  image.pixels.assign(stride * image.height, 0);
  for (size_t y = 0; y < static_cast<size_t>(image.height); ++y) {
    const unsigned char filter = raw[y * (stride + 1)];
    const unsigned char* in = &raw[y * (stride + 1) + 1];
    unsigned char* row = &image.pixels[y * stride];
    const unsigned char* above = y > 0 ? row - stride : nullptr;
    for (size_t x = 0; x < stride; ++x) {
      const int left = x >= step ? row[x - step] : 0;
      const int up = above != nullptr ? above[x] : 0;
      const int upLeft = above != nullptr && x >= step ? above[x - step] : 0;
      const int predicted = filter == 1   ? left
                            : filter == 2 ? up
                            : filter == 3 ? (left + up) / 2
                            : filter == 4 ? paeth(left, up, upLeft)
                                          : 0;
      row[x] = static_cast<unsigned char>(in[x] + predicted);
    }
  }
}

bool decodePng(const std::string& png, Image& image) {
  if (png.size() < 33 || png.compare(1, 3, "PNG") != 0) return false;
  std::string compressed;
  for (size_t at = 8; at + 8 <= png.size();) {
    const uint32_t length = bigEndian(png, at);
    const std::string type = png.substr(at + 4, 4);
    if (type == "IHDR") {
      image.width = static_cast<int>(bigEndian(png, at + 8));
      image.height = static_cast<int>(bigEndian(png, at + 12));
      const int colourType = static_cast<unsigned char>(png[at + 17]);
      if (png[at + 16] != 8 || (colourType != 2 && colourType != 6) || png[at + 20] != 0) {
        return false;
      }
      image.channels = colourType == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      compressed += png.substr(at + 8, length);
    }
    at += 12 + length;
  }
  std::vector<unsigned char> raw((static_cast<size_t>(image.width) * image.channels + 1) *
                                 image.height);
  uLongf size = raw.size();
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                 compressed.size()) != Z_OK ||
      size != raw.size()) {
    return false;
  }
  unfilter(raw, image);
  return true;
}

bool near(const Rgb& pixel, const Rgb& colour, int tolerance) {
  return std::abs(pixel.red - colour.red) <= tolerance &&
         std::abs(pixel.green - colour.green) <= tolerance &&
         std::abs(pixel.blue - colour.blue) <= tolerance;
}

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
  std::vector<std::string> command = {findOnPath("timeout"),
                                      "120",
                                      chromium,
                                      "--headless",
                                      "--disable-gpu",
                                      "--no-first-run",
                                      "--disable-background-networking",
                                      "--disable-component-update",
                                      "--disable-sync",
                                      "--hide-scrollbars",
                                      "--force-device-scale-factor=1",
                                      "--user-data-dir=" + dir.file("profile"),
                                      "--window-size=1000," + std::to_string(rowsHigh + 80),
                                      "--screenshot=" + dir.file("page.png"),
                                      "file://" + dir.file("page.html")};
  if (::geteuid() == 0) command.insert(command.begin() + 4, "--no-sandbox");
  const auto shot = runProgram(command, dir.path());
  Image image;
  ASSERT_TRUE(decodePng(readFile(dir.file("page.png")), image)) << shot.output;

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
