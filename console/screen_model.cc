/*
 * Applies console operations to a grid of cells in memory, and builds a scripted console and a few
 * row helpers on it. Text goes from write through put into the cells one glyph at a time, and
 * newLine moves the cursor down or scrolls the window. All of this shares the window edges, the
 * cursor and the current colours. Clears and scrolls blank with the colours set at that moment, so
 * a caller sets colours first.
 */
#include "console/screen_model.h"

#include "console/line_input.h"

namespace kestrel {

ScreenModel::ScreenModel() { cells_.fill(Cell{}); }

void ScreenModel::blankRow(int row, int fromColumn, int toColumn) {
  // Runs while the old cells are still in place, so the hook can read the row's text before it is
  // lost. It is told only the row, even when just part of that row is blanked.
  if (blankingHook_) blankingHook_(row);
  for (int c = fromColumn; c <= toColumn; ++c) {
    put(c, row, Cell{' ', foreground_, background_});
  }
}

void ScreenModel::clearWindow() {
  for (int r = top_; r <= bottom_; ++r) blankRow(r, left_, right_);
  cursorColumn_ = left_;
  cursorRow_ = top_;
}

void ScreenModel::moveTo(int column, int row) {
  const int screenColumn = left_ + column - 1;
  const int screenRow = top_ + row - 1;
  // A target outside the window is ignored, so a write that follows lands at the old cursor
  // position.
  if (column < 1 || row < 1 || screenColumn > right_ || screenRow > bottom_) return;
  cursorColumn_ = screenColumn;
  cursorRow_ = screenRow;
}

void ScreenModel::clearToEndOfRow() { blankRow(cursorRow_, cursorColumn_, right_); }

void ScreenModel::scrollWindowUp() {
  // Goes from top to bottom because each row is copied from the one below, which must still hold
  // its old cells.
  for (int r = top_; r < bottom_; ++r) {
    if (blankingHook_) blankingHook_(r);
    for (int c = left_; c <= right_; ++c) put(c, r, cells_[index(c, r + 1)]);
  }
  blankRow(bottom_, left_, right_);
}

void ScreenModel::newLine() {
  cursorColumn_ = left_;
  if (cursorRow_ < bottom_) {
    ++cursorRow_;
  } else {
    scrollWindowUp();
  }
}

void ScreenModel::write(std::string_view text) {
  for (char c : text) {
    switch (c) {
      case '\a':
        ++bells_;
        continue;
      case '\r':
        cursorColumn_ = left_;
        continue;
      case '\n':
        newLine();
        continue;
      default:
        break;
    }
    put(cursorColumn_, cursorRow_, Cell{c, foreground_, background_});
    if (cursorColumn_ < right_) {
      ++cursorColumn_;
    } else {
      // Wraps as soon as the last column is filled, not at the next glyph: with the full window,
      // 80 glyphs from column 1 of row 25 scroll the screen at once.
      newLine();
    }
  }
}

void ScreenModel::setWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right ||
      top > bottom) {
    return;
  }
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  cursorColumn_ = left_;
  cursorRow_ = top_;
}

void ScreenModel::fillWindow() {
  // Inserting as many blank lines as the window has rows leaves every row
  // blank in the background colour.
  clearWindow();
}

std::string ScreenModel::rowText(int row) const { return textAt(1, row, kScreenColumns); }

std::string ScreenModel::textAt(int column, int row, size_t count) const {
  std::string out;
  for (int c = column; c <= kScreenColumns && out.size() < count; ++c) {
    out += cells_[index(c, row)].glyph;
  }
  return out;
}

std::string ScreenConsole::readLine(size_t maxLength) {
  // An abort lasts: later calls return empty and leave the rest of the script unread.
  if (aborted_) return {};
  EditedLine edited = editLine(
      screen_,
      [this] {
        return decodeKey([this]() -> int {
          if (nextKey_ >= keys_.size()) return -1;
          return static_cast<unsigned char>(keys_[nextKey_++]);
        });
      },
      maxLength);
  aborted_ = edited.aborted;
  return std::move(edited.text);
}

void writeAt(Console& console, int column, int row, std::string_view text) {
  console.moveTo(column, row);
  console.write(text);
}

void clearRow(Console& console, int row) {
  console.moveTo(1, row);
  console.clearToEndOfRow();
}

void showStatus(Console& console, int column, std::string_view text) {
  clearRow(console, kStatusRow + 1);
  showStatusRowOnly(console, column, text);
}

void showStatusRowOnly(Console& console, int column, std::string_view text) {
  clearRow(console, kStatusRow);
  writeAt(console, column, kStatusRow, text);
}

}  // namespace kestrel
