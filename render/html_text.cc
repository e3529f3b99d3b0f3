/*
 * Escapes text byte by byte, which leaves UTF-8 intact because the bytes of its multi-byte
 * characters are all 0x80 or above.
 */
#include "render/html_text.h"

namespace kestrel {

void appendHtmlEscaped(std::string_view text, std::string& out) {
  for (char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"') {
      out += "&quot;";
    } else {
      out += c;
    }
  }
}

std::string htmlEscaped(std::string_view text) {
  std::string out;
  appendHtmlEscaped(text, out);
  return out;
}

}  // namespace kestrel
