// A laid-out bulletin screen as HTML, row by row as the rows come: the
// part of a page that draws the screen, for kesview's standalone page and
// for the pages of the board's web site.
#ifndef KESTREL_RENDER_HTML_SCREEN_H_
#define KESTREL_RENDER_HTML_SCREEN_H_

#include <string>

#include "render/row_sink.h"

namespace kestrel {

// Cell metrics of the screen, in CSS pixels: every row is kRowHeightPixels
// high, and the font is kFontPixels in a monospace face, so the screen is
// 80 glyph advances wide and as many rows high as it has rows.
constexpr int kFontPixels = 16;
constexpr int kRowHeightPixels = 19;

// The CSS rules of the screen: the <pre class="screen"> and the 16
// console colours as classes (.f0 to .f15 for the text, .b0 to .b15 for
// the background). No external fonts or images.
std::string screenStyleSheet();

// A <pre class="screen"> holding every cell of every row (all 80
// columns, blanks included) where the screen puts it, one <span> per run
// of equal colours; the glyphs in UTF-8, escaped for HTML. The opening
// tag goes out when the screen is made, each row as it comes, and the
// closing tag at finish().
class HtmlScreen : public RowSink {
 public:
  explicit HtmlScreen(TextOut out);
  void row(const ScreenRow& cells) override;
  void finish();

 private:
  TextOut out_;
  std::string text_;  // the last row made
  ScreenRow last_{};
  bool madeAny_ = false;
};

}  // namespace kestrel

#endif
