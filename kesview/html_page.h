// A laid-out bulletin screen as one standalone web page.
#ifndef KESTREL_KESVIEW_HTML_PAGE_H_
#define KESTREL_KESVIEW_HTML_PAGE_H_

#include <string>
#include <string_view>

#include "kesview/bulletin_screen.h"

namespace kestrel {

// Cell metrics of the page, in CSS pixels: every row is kRowHeightPixels
// high, and the font is kFontPixels in a monospace face, so the screen is
// 80 glyph advances wide and rowCount() rows high.
constexpr int kFontPixels = 16;
constexpr int kRowHeightPixels = 19;

// A UTF-8 HTML page with no external fonts, scripts or images: the 16
// console colours as classes, and a <pre> holding every cell of every
// row (all 80 columns, blanks included) where the screen puts it, one
// <span> per run of equal colours. title (the bulletin's file name) and
// the text are escaped for HTML.
std::string htmlPage(const BulletinScreen& screen, std::string_view title);

}  // namespace kestrel

#endif
