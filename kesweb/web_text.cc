#include "kesweb/web_text.h"

#include <algorithm>

#include "render/html_text.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

bool printableAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
}

}  // namespace

std::string webText(std::string_view cp437Text) {
  // Printable ASCII is its own glyph (most texts: dates, figures, names).
  if (printableAscii(cp437Text)) return htmlEscaped(cp437Text);
  std::string glyphs;
  for (char c : cp437Text) {
    const auto byte = static_cast<unsigned char>(c);
    glyphs += byte < 0x20 || byte == 0x7f ? std::string_view(" ") : cp437GlyphUtf8(byte);
  }
  return htmlEscaped(glyphs);
}

}  // namespace kestrel
