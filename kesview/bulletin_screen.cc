/*
 * Keeps the cursor and the stored rows of a bulletin's screen. Cursor moves store nothing; rows
 * are added when a glyph is put, and reading outside them gives a blank.
 */
#include "kesview/bulletin_screen.h"

#include <algorithm>

namespace kestrel {
namespace {

const Cell kBlankCell{};

}  // namespace

void BulletinScreen::put(char glyph, int foreground, int background) {
  if (wrapPending_) newLine();
  // Catches up with line ends passed since the last glyph: with one row stored and the cursor on
  // row 4, rows 2 and 3 are added blank.
  if (static_cast<int>(rows_.size()) < row_) rows_.resize(static_cast<size_t>(row_));
  Cell& target = rows_[static_cast<size_t>(row_ - 1)][static_cast<size_t>(column_ - 1)];
  target =
      Cell{glyph, static_cast<unsigned char>(foreground), static_cast<unsigned char>(background)};
  if (column_ == kScreenColumns) {
    wrapPending_ = true;
  } else {
    ++column_;
  }
}

void BulletinScreen::carriageReturn() {
  column_ = 1;
  wrapPending_ = false;
}

void BulletinScreen::newLine() {
  ++row_;
  carriageReturn();
}

void BulletinScreen::forward(int columns) {
  column_ = std::min(kScreenColumns, column_ + std::max(columns, 0));
  // Drops a deferred wrap, so after a glyph in column 80 the next one overwrites it.
  wrapPending_ = false;
}

void BulletinScreen::back(int columns) {
  // From column 3, back 5 gives max(1, -2), which is column 1.
  column_ = std::max(1, column_ - std::max(columns, 0));
  wrapPending_ = false;
}

void BulletinScreen::clear() {
  rows_.clear();
  row_ = 1;
  carriageReturn();
}

const Cell& BulletinScreen::cell(int column, int row) const {
  if (row < 1 || row > rowCount() || column < 1 || column > kScreenColumns) return kBlankCell;
  return rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
}

std::string BulletinScreen::rowText(int row) const {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) text += cell(column, row).glyph;
  return text;
}

}  // namespace kestrel
