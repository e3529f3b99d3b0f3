#include "bulletins/bulletin_fields.h"

#include <cstdlib>
#include <string>

#include "bulletins/caller_text.h"

namespace kestrel {
namespace {

struct Conversion {
  bool leftAligned = false;
  bool zeroFilled = false;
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
  } else if (i < literal.size() && literal[i] == '0') {
    c.zeroFilled = true;
    ++i;
  }
  while (i < literal.size() && literal[i] >= '0' && literal[i] <= '9')
    c.width = c.width * 10 + static_cast<size_t>(literal[i++] - '0');
  if (i == literal.size() || (literal[i] != 's' && literal[i] != 'd')) std::abort();
  if (c.zeroFilled && literal[i] != 'd') std::abort();
  c.kind = literal[i];
  c.length = i + 1 - at;
  return c;
}

size_t fillOf(size_t length, const Conversion& c) {
  return length < c.width ? c.width - length : 0;
}

void appendNumber(std::string& out, int32_t number, const Conversion& c) {
  const std::string digits = std::to_string(number);
  const size_t fill = fillOf(digits.size(), c);
  if (c.zeroFilled) {
    const size_t sign = number < 0 ? 1 : 0;
    out.append(digits, 0, sign).append(fill, '0').append(digits, sign);
    return;
  }
  if (!c.leftAligned) out.append(fill, ' ');
  out.append(digits);
  if (c.leftAligned) out.append(fill, ' ');
}

void appendText(std::string& out, const Field& value, const Conversion& c) {
  const std::string_view text = value.text();
  const size_t fill = fillOf(text.size(), c);
  if (!c.leftAligned) out.append(fill, ' ');
  if (value.neutralise())
    appendNeutralised(out, text);
  else
    out.append(text);
  if (c.leftAligned) out.append(fill, ' ');
}

}  // namespace

void appendFields(std::string& out, std::string_view literal, std::initializer_list<Field> values) {
  appendFields(out, literal, std::span<const Field>(values.begin(), values.size()));
}

void appendFields(std::string& out, std::string_view literal, std::span<const Field> values) {
  const Field* value = values.data();
  const Field* const end = values.data() + values.size();
  size_t from = 0;
  for (size_t at = literal.find('%'); at != std::string_view::npos; at = literal.find('%', from)) {
    out.append(literal.substr(from, at - from));
    const Conversion c = parseConversion(literal, at);
    if (value == end || value->isNumber() != (c.kind == 'd')) std::abort();
    if (value->isNumber())
      appendNumber(out, value->number(), c);
    else
      appendText(out, *value, c);
    ++value;
    from = at + c.length;
  }
  if (value != end) std::abort();
  out.append(literal.substr(from));
}

std::string fillFields(std::string_view literal, std::initializer_list<Field> values) {
  std::string out;
  out.reserve(literal.size() + 64);
  appendFields(out, literal, values);
  return out;
}

}  // namespace kestrel
