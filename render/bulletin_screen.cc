/*
 * Keeps one row in memory and passes it to the sink when the cursor leaves it, holding empty rows
 * back as a count until a drawn row follows.
 */
#include "render/bulletin_screen.h"

#include <algorithm>

namespace kestrel {
namespace {

const ScreenRow kBlankRow{};

}  // namespace

void BulletinScreen::put(char glyph, int foreground, int background) {
  // newLine also clears the flag and sets column 1, so the glyph below lands at the row's start.
  if (wrapPending_) newLine();
  row_[static_cast<size_t>(column_ - 1)] =
      Cell{glyph, static_cast<unsigned char>(foreground), static_cast<unsigned char>(background)};
  rowDrawn_ = true;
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
  if (rowDrawn_) {
    finish();
  } else {
    ++pendingBlankRows_;
  }
  carriageReturn();
}

void BulletinScreen::forward(int columns) {
  column_ = std::min(kScreenColumns, column_ + std::max(columns, 0));
  wrapPending_ = false;
}

void BulletinScreen::back(int columns) {
  column_ = std::max(1, column_ - std::max(columns, 0));
  wrapPending_ = false;
}

void BulletinScreen::finish() {
  if (!rowDrawn_) return;
  // The blank rows lie above this one, so they must reach the sink first.
  handOnPendingBlankRows();
  sink_.row(row_);
  row_ = kBlankRow;
  rowDrawn_ = false;
}

void BulletinScreen::handOnPendingBlankRows() {
  for (; pendingBlankRows_ > 0; --pendingBlankRows_) sink_.row(kBlankRow);
}

}  // namespace kestrel
