// Code page 437: the byte set of every bulletin, message and screen text.
#ifndef KESTREL_TEXT_CP437_H_
#define KESTREL_TEXT_CP437_H_

#include <string>
#include <string_view>

namespace kestrel {

// Turns a literal written readably in UTF-8 (box glyphs such as "═╔║")
// into its code page 437 bytes. ASCII passes unchanged; so do the bytes
// written as escapes ("\x02", "\x10", "\x1b"). A UTF-8 character that has
// no code page 437 byte is a programming error and aborts.
std::string cp437(std::string_view utf8Literal);

// The UTF-8 text of the glyph that the console shows for one code page 437
// byte. Printable bytes only: control bytes (below 0x20, and 0x7F) map to
// themselves.
std::string_view cp437GlyphUtf8(unsigned char byte);

// Every byte of cp437Text translated by cp437GlyphUtf8.
std::string cp437ToUtf8(std::string_view cp437Text);

}  // namespace kestrel

#endif
