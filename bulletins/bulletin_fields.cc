#include "bulletins/bulletin_fields.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bulletins/caller_text.h"

namespace kestrel {
namespace {

using Conversion = FieldsLiteral::Conversion;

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
  // "%%" aborts here as well: there is no escape for a percent sign.
  if (i == literal.size() || (literal[i] != 's' && literal[i] != 'd')) std::abort();
  if (c.zeroFilled && literal[i] != 'd') std::abort();
  c.kind = literal[i];
  c.length = i + 1 - at;
  return c;
}

// Calls take(before, conversion) for each conversion of literal in
// order, before being the literal's text ahead of it; returns the text
// after the last one.
template <typename Take>
std::string_view forEachConversion(std::string_view literal, Take take) {
  size_t from = 0;
  for (size_t at = literal.find('%'); at != std::string_view::npos; at = literal.find('%', from)) {
    const Conversion c = parseConversion(literal, at);
    take(literal.substr(from, at - from), c);
    from = at + c.length;
  }
  return literal.substr(from);
}

size_t fillOf(size_t length, const Conversion& c) {
  return length < c.width ? c.width - length : 0;
}

// The most bytes a number takes: a sign and ten digits.
constexpr size_t kNumberRoom = 11;

// Each writes its value at to and returns where it ended; the room was
// made before (at most its width or the value's room, whichever is more).
// The values' three are inline in both ways of filling a literal, as
// every row of a bulletin is written through them.
char* putBytes(char* to, std::string_view bytes) {
  std::memcpy(to, bytes.data(), bytes.size());
  return to + bytes.size();
}

char* putFill(char* to, size_t fill) {
  std::memset(to, ' ', fill);
  return to + fill;
}

inline char* putNumber(char* to, int32_t number, const Conversion& c) {
  char digits[kNumberRoom];
  const size_t length =
      static_cast<size_t>(std::to_chars(digits, digits + kNumberRoom, number).ptr - digits);
  const std::string_view text(digits, length);
  const size_t fill = fillOf(length, c);
  if (c.zeroFilled) {
    const size_t sign = number < 0 ? 1 : 0;
    to = putBytes(to, text.substr(0, sign));
    std::memset(to, '0', fill);
    return putBytes(to + fill, text.substr(sign));
  }
  if (!c.leftAligned) to = putFill(to, fill);
  to = putBytes(to, text);
  return c.leftAligned ? putFill(to, fill) : to;
}

inline char* putText(char* to, const Field& value, const Conversion& c) {
  const std::string_view text = value.text();
  const size_t fill = fillOf(text.size(), c);
  if (!c.leftAligned) to = putFill(to, fill);
  if (value.neutralise())
    neutraliseInto(to, text);
  else
    std::memcpy(to, text.data(), text.size());
  to += text.size();
  return c.leftAligned ? putFill(to, fill) : to;
}

inline char* putValue(char* to, const Field& value, const Conversion& c) {
  return value.isNumber() ? putNumber(to, value.number(), c) : putText(to, value, c);
}

size_t roomOf(const Field& value, const Conversion& c) {
  if (value.isNumber() != (c.kind == 'd')) std::abort();
  return std::max(c.width, value.isNumber() ? kNumberRoom : value.textRoom());
}

}  // namespace

FieldsLiteral::FieldsLiteral(std::string_view literal) {
  tail_ = forEachConversion(literal, [this](std::string_view before, const Conversion& c) {
    pieces_.push_back({before, c});
  });
}

void FieldsLiteral::appendTo(std::string& out, std::span<const Field> values) const {
  if (values.size() != pieces_.size()) std::abort();
  // Room for the whole at its widest, made once; cut to what was written.
  size_t room = tail_.size();
  for (size_t i = 0; i < pieces_.size(); ++i)
    room += pieces_[i].before.size() + roomOf(values[i], pieces_[i].conversion);
  const size_t start = out.size();
  out.resize(start + room);
  char* to = out.data() + start;
  for (size_t i = 0; i < pieces_.size(); ++i) {
    const Piece& piece = pieces_[i];
    to = putValue(putBytes(to, piece.before), values[i], piece.conversion);
  }
  to = putBytes(to, tail_);
  out.resize(static_cast<size_t>(to - out.data()));
}

void appendFields(std::string& out, std::string_view literal, std::initializer_list<Field> values) {
  appendFields(out, literal, std::span<const Field>(values.begin(), values.size()));
}

// Most literals are filled once: each conversion is filled as it is
// found, and nothing of the literal is kept.
void appendFields(std::string& out, std::string_view literal, std::span<const Field> values) {
  size_t next = 0;
  const std::string_view tail =
      forEachConversion(literal, [&](std::string_view before, const Conversion& c) {
        if (next == values.size()) std::abort();
        const Field& value = values[next++];
        const size_t start = out.size();
        out.resize(start + before.size() + roomOf(value, c));
        char* const end = putValue(putBytes(out.data() + start, before), value, c);
        out.resize(static_cast<size_t>(end - out.data()));
      });
  if (next != values.size()) std::abort();
  out.append(tail);
}

std::string fillFields(std::string_view literal, std::initializer_list<Field> values) {
  std::string out;
  appendFields(out, literal, values);
  return out;
}

}  // namespace kestrel
