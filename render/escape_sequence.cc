/*
 * Finds where an escape sequence ends and, for a plain control sequence, splits out its numbers.
 * readEscapeSequence handles the short forms itself and passes ESC [ to readControlSequence, which
 * calls splitParameters only once the sequence has proved complete and plain.
 */
#include "render/escape_sequence.h"

namespace kestrel {
namespace {

constexpr int kParameterLimit = 9999;

bool isFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }
bool isIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x2F; }
bool isParameter(unsigned char byte) { return byte >= 0x30 && byte <= 0x3F; }
// The last byte of a two-byte sequence such as ESC 7 or ESC c.
bool isEscapeFinal(unsigned char byte) { return byte >= 0x30 && byte <= 0x7E; }
bool isDigitOrSeparator(unsigned char byte) { return (byte >= '0' && byte <= '9') || byte == ';'; }

std::vector<int> splitParameters(std::string_view text) {
  // Starts with one 0, so the result is never empty: no text gives 0, and "1;;32" gives 1, 0, 32.
  std::vector<int> numbers(1, 0);
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (numbers.back() < kParameterLimit) {
      // Expects digits only, which the caller's plain check ensures. The value before this step is
      // at most 9998, so the product stays below 100000 and cannot overflow.
      numbers.back() = numbers.back() * 10 + (c - '0');
      if (numbers.back() > kParameterLimit) numbers.back() = kParameterLimit;
    }
  }
  return numbers;
}

EscapeSequence readControlSequence(std::string_view bytes, size_t at) {
  // at is the "[": parameters, then intermediates, then the final byte.
  size_t end = at + 1;
  bool plain = true;
  while (end < bytes.size() && isParameter(static_cast<unsigned char>(bytes[end]))) {
    plain = plain && isDigitOrSeparator(static_cast<unsigned char>(bytes[end]));
    ++end;
  }
  const size_t parameterEnd = end;
  while (end < bytes.size() && isIntermediate(static_cast<unsigned char>(bytes[end]))) {
    plain = false;
    ++end;
  }
  EscapeSequence sequence;
  if (end >= bytes.size() || !isFinal(static_cast<unsigned char>(bytes[end]))) {
    sequence.length = end - at + 1;  // unfinished: up to, not including, the stray byte
    return sequence;
  }
  // Counts the ESC before at and the final byte: for ESC [ 3 C, at is 1 and end is 3, giving 4.
  sequence.length = end - at + 2;
  sequence.finalByte = bytes[end];
  sequence.plainControl = plain;
  if (plain) sequence.parameters = splitParameters(bytes.substr(at + 1, parameterEnd - at - 1));
  return sequence;
}

}  // namespace

EscapeSequence readEscapeSequence(std::string_view bytes, size_t at) {
  const size_t next = at + 1;
  if (next >= bytes.size()) return EscapeSequence{};
  if (bytes[next] == '[') return readControlSequence(bytes, next);
  size_t end = next;
  while (end < bytes.size() && isIntermediate(static_cast<unsigned char>(bytes[end]))) ++end;
  // ESC ( B takes three bytes; ESC before a CR takes only itself, leaving the CR to act.
  const bool finished = end < bytes.size() && isEscapeFinal(static_cast<unsigned char>(bytes[end]));
  EscapeSequence sequence;
  sequence.length = (finished ? end + 1 : end) - at;
  return sequence;
}

}  // namespace kestrel
