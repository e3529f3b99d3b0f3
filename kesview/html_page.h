// A laid-out bulletin screen as one standalone web page, written row by
// row as the rows come.
#ifndef KESTREL_KESVIEW_HTML_PAGE_H_
#define KESTREL_KESVIEW_HTML_PAGE_H_

#include <string>
#include <string_view>

#include "kesview/row_sink.h"

namespace kestrel {

// Cell metrics of the page, in CSS pixels: every row is kRowHeightPixels
// high, and the font is kFontPixels in a monospace face, so the screen is
// 80 glyph advances wide and as many rows high as it has rows.
constexpr int kFontPixels = 16;
constexpr int kRowHeightPixels = 19;

// A UTF-8 HTML page with no external fonts, scripts or images: the 16
// console colours as classes, and a <pre> holding every cell of every
// row (all 80 columns, blanks included) where the screen puts it, one
// <span> per run of equal colours. title (the bulletin's file name) and
// the text are escaped for HTML. The head goes out when the page is
// made, each row as it comes, and the tail at finish().
class HtmlPage : public RowSink {
 public:
  HtmlPage(TextOut out, std::string_view title);
  void row(const ScreenRow& cells) override;
  void finish();

 private:
  TextOut out_;
  std::string text_;  // the head, then the last row made
  ScreenRow last_{};
  bool madeAny_ = false;
};

}  // namespace kestrel

#endif
