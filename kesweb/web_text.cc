#include "kesweb/web_text.h"

#include "render/html_text.h"
#include "text/cp437.h"

namespace kestrel {

std::string webText(std::string_view cp437Text) {
  std::string glyphs;
  for (char c : cp437Text) {
    const auto byte = static_cast<unsigned char>(c);
    glyphs += byte < 0x20 || byte == 0x7f ? std::string_view(" ") : cp437GlyphUtf8(byte);
  }
  return htmlEscaped(glyphs);
}

}  // namespace kestrel
