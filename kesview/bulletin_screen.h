// The screen a bulletin is laid on: 80 columns, as many rows as it
// needs, a cursor, and the terminal rules for putting glyphs there.
#ifndef KESTREL_KESVIEW_BULLETIN_SCREEN_H_
#define KESTREL_KESVIEW_BULLETIN_SCREEN_H_

#include <array>
#include <string>
#include <vector>

#include "common/console.h"
#include "common/screen_model.h"

namespace kestrel {

class BulletinScreen {
 public:
  using Row = std::array<Cell, kScreenColumns>;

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
  // Empties the screen; the cursor goes to column 1 of row 1.
  void clear();

  // Rows from 1 up to the last one that holds a glyph put there (blank or
  // not); rows the cursor merely passed through below it do not count.
  int rowCount() const { return static_cast<int>(rows_.size()); }
  // Columns and rows from 1; a cell nothing was put in is a blank, light
  // grey on black.
  const Cell& cell(int column, int row) const;
  // The row's 80 glyphs, code page 437.
  std::string rowText(int row) const;
  int cursorColumn() const { return column_; }
  int cursorRow() const { return row_; }

 private:
  int column_ = 1;
  int row_ = 1;
  bool wrapPending_ = false;
  std::vector<Row> rows_;
};

}  // namespace kestrel

#endif
