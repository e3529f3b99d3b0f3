// A laid-out bulletin screen as one standalone web page, written row by
// row as the rows come (kesview --html).
#ifndef KESTREL_RENDER_HTML_PAGE_H_
#define KESTREL_RENDER_HTML_PAGE_H_

#include <string_view>

#include "render/html_screen.h"

namespace kestrel {

// A UTF-8 HTML page with no external fonts, scripts or images: the
// screen's style sheet inline and the HtmlScreen in the body. title (the
// bulletin's file name) is escaped for HTML. The head goes out when the
// page is made, each row as it comes, and the tail at finish().
class HtmlPage : public RowSink {
 public:
  HtmlPage(TextOut out, std::string_view title);
  void row(const ScreenRow& cells) override { screen_.row(cells); }
  void finish();

 private:
  static TextOut headFirst(TextOut out, std::string_view title);

  TextOut out_;
  HtmlScreen screen_;
};

}  // namespace kestrel

#endif
