// Reading one escape sequence out of a bulletin: where it ends and what
// it asks for, so that the interpreter can act on the few it knows and
// skip every other one whole.
#ifndef KESTREL_RENDER_ESCAPE_SEQUENCE_H_
#define KESTREL_RENDER_ESCAPE_SEQUENCE_H_

#include <cstddef>
#include <string_view>
#include <vector>

namespace kestrel {

struct EscapeSequence {
  // Bytes taken, the ESC included; never 0.
  size_t length = 1;
  // True for a control sequence, ESC [ parameters final, that is well
  // formed and has no private marker ("<=>?") or intermediate bytes.
  bool plainControl = false;
  char finalByte = 0;
  // The numbers between the "[" and the final byte, split at ";". An
  // empty number reads 0; a huge one stops at 9999.
  std::vector<int> parameters;
};

// The sequence that starts with the ESC at bytes[at].
//
// ESC [ runs to its final byte (0x40 to 0x7E). A byte that cannot stand
// inside a control sequence ends it unfinished: the sequence is dropped
// and that byte is not taken, so a broken sequence never swallows the
// text after it. ESC followed by any other byte takes that byte along
// (with any intermediate bytes 0x20 to 0x2F before it); an ESC at the end
// of the bytes is taken alone.
EscapeSequence readEscapeSequence(std::string_view bytes, size_t at);

}  // namespace kestrel

#endif
