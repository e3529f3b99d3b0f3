// The colours that SGR sequences (ESC [ ... m) select, as a bulletin's
// caller sees them on a 16-colour console.
#ifndef KESTREL_RENDER_GRAPHIC_RENDITION_H_
#define KESTREL_RENDER_GRAPHIC_RENDITION_H_

#include <vector>

namespace kestrel {

class GraphicRendition {
 public:
  // Applies the parameters in order: 0 resets to light grey on black,
  // 1 makes the foreground bright, 30 to 37 and 40 to 47 pick the
  // foreground and the background, 39 and 49 put back the default
  // foreground and background. Others are ignored.
  void apply(const std::vector<int>& parameters);

  // Console colours 0 to 15 (common/console.h); bold adds 8 to the
  // foreground, the background stays among the dark eight.
  int foreground() const { return base_ + (bold_ ? 8 : 0); }
  int background() const { return background_; }

 private:
  void applyOne(int parameter);

  int base_ = 7;
  int background_ = 0;
  bool bold_ = false;
};

}  // namespace kestrel

#endif
