// The screen a bulletin is laid on: 80 columns, as many rows as it
// needs, a cursor, and the terminal rules for putting glyphs there.
// The cursor never goes up, so a row is finished once the cursor leaves
// it, and the screen holds only the row the cursor is on.
#ifndef KESTREL_RENDER_BULLETIN_SCREEN_H_
#define KESTREL_RENDER_BULLETIN_SCREEN_H_

#include <cstdint>

#include "render/row_sink.h"

namespace kestrel {

class BulletinScreen {
 public:
  explicit BulletinScreen(RowSink& sink) : sink_(sink) {}

  // Puts a code page 437 glyph at the cursor in the given colours and
  // steps right. Wrapping is deferred as on a VT100: a glyph in column 80
  // leaves the cursor there, and only the next glyph goes on to column 1
  // of the next row, so a line of exactly 80 glyphs and its line end take
  // one row.
  void put(char glyph, int foreground, int background);
  void carriageReturn();
  // Down one row, to column 1: a bulletin's line end (CR LF, or LF alone).
  void newLine();
  // Cursor moves within the row, stopping at column 1 and column 80.
  void forward(int columns);
  void back(int columns);
  // Hands on the row the cursor is on, when a glyph was put in it. The
  // screen's rows run from 1 to the last one that holds a glyph put there
  // (blank or not); rows the cursor merely passed through below it do
  // not count, while those above it go to the sink as blank rows. The
  // cursor stays where it is, on a row that is blank again.
  void finish();

 private:
  void handOnPendingBlankRows();

  RowSink& sink_;
  ScreenRow row_{};
  bool rowDrawn_ = false;
  // Rows passed through with nothing put in them, not yet handed on:
  // they show only if a drawn row follows.
  int64_t pendingBlankRows_ = 0;
  int column_ = 1;
  bool wrapPending_ = false;
};

}  // namespace kestrel

#endif
