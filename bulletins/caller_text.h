// Text that callers wrote (names, places, phone numbers, file names,
// descriptions, the dates and lines of the logs) goes into bulletins that
// the host shows to every caller. A control byte in it could move the
// cursor, clear the screen or remap keys on the reader's terminal, so
// every such byte is shown as a blank.
#ifndef KESTREL_BULLETINS_CALLER_TEXT_H_
#define KESTREL_BULLETINS_CALLER_TEXT_H_

#include <string>
#include <string_view>

namespace kestrel {

// A byte below 0x20 or the byte 0x7F becomes a blank; every other byte,
// code page 437 above 0x7F included, stays as it is.
constexpr char neutralisedByte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value < 0x20 || value == 0x7F ? ' ' : byte;
}

// Appends text to out with each byte neutralised.
void appendNeutralised(std::string& out, std::string_view text);
// Writes text's bytes neutralised at to, which has room for them:
// sixteen bytes at a time where the processor has SSE2.
void neutraliseInto(char* to, std::string_view text);
// The same byte by byte, the form of any other processor (the tests hold
// the two together).
inline void neutraliseEachByte(char* to, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) to[i] = neutralisedByte(text[i]);
}

std::string neutralised(std::string_view text);

}  // namespace kestrel

#endif
