/*
 * Pads a text on both sides by integer halving: of 3 spare blanks, 1 goes right and 2 left.
 */
#include "text/centred.h"

namespace kestrel {

std::string centreText(std::string_view text, size_t width) {
  if (text.size() >= width) return std::string(text);
  const size_t spare = width - text.size();
  const size_t right = spare / 2;
  std::string out(spare - right, ' ');
  out += text;
  out.append(right, ' ');
  return out;
}

}  // namespace kestrel
