// Text of the board's files put on a web page: code page 437 bytes shown
// as their UTF-8 glyphs, each control byte (below 0x20, and 0x7F) as a
// blank as the bulletins show caller text, and the result escaped for
// HTML. For the BBS name, caller names, file names and every other text
// that comes from the configuration, a caller or a log.
#ifndef KESTREL_KESWEB_WEB_TEXT_H_
#define KESTREL_KESWEB_WEB_TEXT_H_

#include <string>
#include <string_view>

namespace kestrel {

std::string webText(std::string_view cp437Text);

}  // namespace kestrel

#endif
