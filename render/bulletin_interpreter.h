// Lays a bulletin file, ANSI form or plain form, on a screen as the
// host's callers see it.
#ifndef KESTREL_RENDER_BULLETIN_INTERPRETER_H_
#define KESTREL_RENDER_BULLETIN_INTERPRETER_H_

#include <string_view>

#include "render/row_sink.h"

namespace kestrel {

// What each byte of the bulletin does:
// - CR goes to column 1, LF goes down a row to column 1 (so CR LF and a
//   lone LF both end a line), the form feed 0x0C empties the screen.
// - ESC [ n C and ESC [ n D move the cursor n columns forward or back
//   (n missing or 0 means 1); ESC [ ... m sets the colours
//   (GraphicRendition). Every other escape sequence is skipped whole.
// - The host's own control bytes 0x02, 0x03, 0x05 and 0x10, the bell and
//   every other control byte take no column and show nothing; 0x1A
//   (Ctrl-Z) ends the bulletin, as it ends every text file the suite reads.
// - Every other byte is a code page 437 glyph in the current colours.
//
// The rows of the screen that stays at the end go to sink, top to bottom.
// Only what follows the last form feed stays, so a bulletin that holds
// one is read twice: once to find where that screen begins, once to draw it.
void layBulletin(std::string_view bulletin, RowSink& sink);

}  // namespace kestrel

#endif
