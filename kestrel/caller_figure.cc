#include "kestrel/caller_figure.h"

#include <algorithm>

namespace kestrel {
namespace {

// Bytes that the screen shows as they are, one column each.
bool isPlain(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

}  // namespace

CallerFigure::CallerFigure(Console& console, int column, int row)
    : console_(console), column_(column), row_(row), stride_(console.progressStride()) {}

void CallerFigure::show(std::string_view numberText) {
  // A number that would reach the screen's last column would move the
  // cursor to the next row.
  const bool fitsRow = column_ + static_cast<int>(numberText.size()) + 1 < kScreenColumns;
  if (stride_ <= 1 || !fitsRow || !isPlain(numberText)) {
    finish();
    stride_ = 1;
    console_.moveTo(column_, row_);
    console_.writeProgress("#" + std::string(numberText));
    return;
  }
  lastLength_ = numberText.size() + 1;
  if (shown_.size() < lastLength_) shown_.resize(lastLength_);
  shown_[0] = '#';
  std::copy(numberText.begin(), numberText.end(), shown_.begin() + 1);
  if (++noted_ == stride_) finish();
}

void CallerFigure::finish() {
  if (noted_ == 0) return;
  noted_ = 0;
  console_.moveTo(column_, row_);
  console_.writeProgress(shown_);
  console_.moveTo(column_ + static_cast<int>(lastLength_), row_);
}

}  // namespace kestrel
