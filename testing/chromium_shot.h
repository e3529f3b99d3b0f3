// Pages opened in headless Chromium for the tests that look at what a
// browser draws: finding the browser, taking a screenshot, and reading
// the pixels of the PNG it writes (8-bit RGB or RGBA, as Chromium writes
// them). Tests skip where no chromium is installed.
#ifndef KESTREL_TESTING_CHROMIUM_SHOT_H_
#define KESTREL_TESTING_CHROMIUM_SHOT_H_

#include <string>
#include <vector>

namespace kestrel::testing {

// The program's path along PATH, or empty.
std::string findOnPath(const std::string& program);

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};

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

bool decodePng(const std::string& png, Image& image);

// Each channel within tolerance of the colour's.
bool near(const Rgb& pixel, const Rgb& colour, int tolerance);

// Opens the page file at htmlPath in headless chromium with a window of
// width by height CSS pixels at scale 1 and decodes its screenshot into
// image. scratch: a directory for the browser's profile and the PNG.
// False when no image came; output then holds what chromium said.
bool takeScreenshot(const std::string& chromium, const std::string& htmlPath, int width, int height,
                    const std::string& scratch, Image& image, std::string& output);

// How many pixels of the image are within tolerance of the colour.
int countPixels(const Image& image, const Rgb& colour, int tolerance);

}  // namespace kestrel::testing

#endif
