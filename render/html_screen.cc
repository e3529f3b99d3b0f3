#include "render/html_screen.h"

#include "render/html_text.h"
#include "text/cp437.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

// The console's 16 colours as a VGA text screen shows them.
constexpr const char* kPalette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

void appendRun(const Cell& colours, std::string_view glyphs, std::string& out) {
  out += formatText("<span class=\"f%d b%d\">", colours.foreground, colours.background);
  appendHtmlEscaped(cp437ToUtf8(glyphs), out);
  out += "</span>";
}

bool sameColours(const Cell& a, const Cell& b) {
  return a.foreground == b.foreground && a.background == b.background;
}

}  // namespace

std::string screenStyleSheet() {
  // Inline blocks of one row's height make the backgrounds of adjacent
  // rows meet with no seam, whatever the font's own line height.
  std::string css = formatText(
      "pre.screen{display:inline-block;margin:0;padding:0;background:#000000;color:#aaaaaa;"
      "font-family:\"DejaVu Sans Mono\",\"Liberation Mono\",\"Courier New\",monospace;"
      "font-size:%dpx;line-height:%dpx}\n"
      "pre.screen span{display:inline-block;height:%dpx;vertical-align:top}\n",
      kFontPixels, kRowHeightPixels, kRowHeightPixels);
  for (int colour = 0; colour < 16; ++colour) {
    css += formatText(".f%d{color:%s}.b%d{background:%s}\n", colour, kPalette[colour], colour,
                      kPalette[colour]);
  }
  return css;
}

HtmlScreen::HtmlScreen(TextOut out) : out_(std::move(out)) { out_("<pre class=\"screen\">"); }

void HtmlScreen::row(const ScreenRow& cells) {
  // Runs of equal rows (the blank rows of a long gap above all) are made once.
  if (madeAny_ && cells == last_) {
    out_(text_);
    return;
  }
  last_ = cells;
  madeAny_ = true;
  text_.clear();
  std::string glyphs;
  for (const Cell& cell : cells) glyphs += cell.glyph;
  size_t start = 0;
  for (size_t column = 1; column <= cells.size(); ++column) {
    if (column < cells.size() && sameColours(cells[column], cells[start])) continue;
    appendRun(cells[start], std::string_view(glyphs).substr(start, column - start), text_);
    start = column;
  }
  text_ += '\n';
  out_(text_);
}

void HtmlScreen::finish() { out_("</pre>\n"); }

}  // namespace kestrel
