/*
 * Renders a local HTML file in a headless browser and turns the PNG it writes into raw pixels that
 * can be counted by colour. takeScreenshot runs the browser and hands the file's bytes to
 * decodePng, which walks the chunks, inflates the joined image data and has unfilter rebuild the
 * rows. countPixels then compares the pixels with a wanted colour through near. The decoder
 * accepts only 8-bit RGB or RGBA without interlacing.
 */
#include "testing/chromium_shot.h"

#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "testing/test_support.h"

namespace kestrel::testing {
namespace {

uint32_t bigEndian(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Picks the neighbour closest to left + up - upLeft; ties go to left, then up, an order PNG fixes.
// For left 10, up 20, upLeft 15 the estimate is 15, the distances are 5, 5 and 0, and upLeft wins.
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
    // Each raw row is a filter byte and then stride bytes: at width 2 with 3 channels the stride
    // is 6, so row 1 has its filter at raw[7] and its samples from raw[8].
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
      // The cast wraps modulo 256, as the filters require: 250 + 10 gives 4. Later bytes and the
      // next row predict from this rebuilt value, so the order of the loops matters.
      row[x] = static_cast<unsigned char>(in[x] + predicted);
    }
  }
}

}  // namespace

std::string findOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream directories(path != nullptr ? path : "");
  std::string directory;
  while (std::getline(directories, directory, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(directory) / program;
    // An empty PATH entry is skipped, not taken as the current directory.
    if (!directory.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

bool decodePng(const std::string& png, Image& image) {
  // 33 bytes are the 8-byte signature and a whole IHDR chunk (4 + 4 + 13 + 4).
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
      // One compressed stream may be split over several IDAT chunks, so they are joined before
      // inflating.
      compressed += png.substr(at + 8, length);
    }
    // The 12 bytes are the chunk's length, type and CRC; the CRC is not checked.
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

bool takeScreenshot(const std::string& chromium, const std::string& htmlPath, int width, int height,
                    const std::string& scratch, Image& image, std::string& output) {
  std::vector<std::string> command = {
      findOnPath("timeout"),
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
      "--user-data-dir=" + scratch + "/profile",
      "--window-size=" + std::to_string(width) + "," + std::to_string(height),
      "--screenshot=" + scratch + "/page.png",
      "file://" + htmlPath};
  // Chromium does not start as root with its sandbox on. The option has to follow the browser's
  // path, or timeout would take it as its own.
  if (::geteuid() == 0) command.insert(command.begin() + 4, "--no-sandbox");
  const auto shot = runProgram(command, scratch);
  output = shot.output;
  return decodePng(readFile(scratch + "/page.png"), image);
}

int countPixels(const Image& image, const Rgb& colour, int tolerance) {
  int count = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) count += near(image.at(x, y), colour, tolerance) ? 1 : 0;
  }
  return count;
}

}  // namespace kestrel::testing
