#include "render/html_page.h"

#include <string>

#include "render/html_text.h"

namespace kestrel {

// The head has to go out before the screen's opening tag, which the
// screen writes when it is made.
TextOut HtmlPage::headFirst(TextOut out, std::string_view title) {
  std::string head = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>";
  appendHtmlEscaped(title, head);
  head += "</title>\n<style>\nbody{margin:0;padding:16px;background:#303030}\n" +
          screenStyleSheet() + "</style>\n</head>\n<body>\n";
  out(head);
  return out;
}

HtmlPage::HtmlPage(TextOut out, std::string_view title)
    : out_(headFirst(std::move(out), title)), screen_(out_) {}

void HtmlPage::finish() {
  screen_.finish();
  out_("</body>\n</html>\n");
}

}  // namespace kestrel
