/*
 * Fills a literal in one pass from left to right, copying the text between conversions and padding
 * each value to its width. Inserted values are not scanned again, so a "%" in a log text comes out
 * unchanged.
 */
#include "kestrel/bulletin_fields.h"

#include <cstdlib>
#include <string>

namespace kestrel {
namespace {

struct Conversion {
  bool leftAligned = false;
  size_t width = 0;
  char kind = 0;
  size_t length = 0;  // bytes of the literal it takes, "%" included
};

Conversion parseConversion(std::string_view literal, size_t at) {
  Conversion c;
  size_t i = at + 1;
  if (i < literal.size() && literal[i] == '-') {
    c.leftAligned = true;
    ++i;
  }
  while (i < literal.size() && literal[i] >= '0' && literal[i] <= '9')
    c.width = c.width * 10 + static_cast<size_t>(literal[i++] - '0');
  // A literal that ends inside a conversion aborts, and so does "%%": a percent sign has no
  // escape.
  if (i == literal.size() || (literal[i] != 's' && literal[i] != 'd')) std::abort();
  c.kind = literal[i];
  // For "%-12s" at 0, i stands on the "s" at 4, so the length is 5.
  c.length = i + 1 - at;
  return c;
}

void appendPadded(std::string& out, std::string_view text, const Conversion& c) {
  // Compared before subtracting, because an unsigned difference would wrap for a text wider than
  // the field.
  const size_t fill = text.size() < c.width ? c.width - text.size() : 0;
  if (!c.leftAligned) out.append(fill, ' ');
  out.append(text);
  if (c.leftAligned) out.append(fill, ' ');
}

}  // namespace

std::string fillFields(std::string_view literal, std::initializer_list<Field> values) {
  std::string out;
  out.reserve(literal.size() + 64);
  const Field* value = values.begin();
  size_t from = 0;
  for (size_t at = literal.find('%'); at != std::string_view::npos; at = literal.find('%', from)) {
    out.append(literal.substr(from, at - from));
    const Conversion c = parseConversion(literal, at);
    // The end is tested first, so a missing value is never dereferenced.
    if (value == values.end() || value->isNumber() != (c.kind == 'd')) std::abort();
    if (value->isNumber())
      appendPadded(out, std::to_string(value->number()), c);
    else
      appendPadded(out, value->text(), c);
    ++value;
    from = at + c.length;
  }
  if (value != values.end()) std::abort();
  out.append(literal.substr(from));
  return out;
}

}  // namespace kestrel
