/*
 * Appends the text first and then blanks its control bytes in place from the old end, leaving
 * earlier bytes alone.
 */
#include "bulletins/caller_text.h"

namespace kestrel {

void appendNeutralised(std::string& out, std::string_view text) {
  const size_t at = out.size();
  out.append(text);
  for (size_t i = at; i < out.size(); ++i) out[i] = neutralisedByte(out[i]);
}

std::string neutralised(std::string_view text) {
  std::string out;
  appendNeutralised(out, text);
  return out;
}

}  // namespace kestrel
