#include "render/graphic_rendition.h"

namespace kestrel {
namespace {

// SGR numbers its colours black, red, green, yellow, blue, magenta, cyan,
// white; the console numbers them black, blue, green, cyan, red, ...
constexpr int kConsoleColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

void GraphicRendition::apply(const std::vector<int>& parameters) {
  for (int parameter : parameters) applyOne(parameter);
}

void GraphicRendition::applyOne(int parameter) {
  if (parameter == 0) {
    *this = GraphicRendition{};
  } else if (parameter == 1) {
    bold_ = true;
  } else if (parameter >= 30 && parameter <= 37) {
    base_ = kConsoleColour[parameter - 30];
  } else if (parameter == 39) {
    base_ = 7;
  } else if (parameter >= 40 && parameter <= 47) {
    background_ = kConsoleColour[parameter - 40];
  } else if (parameter == 49) {
    background_ = 0;
  }
}

}  // namespace kestrel
