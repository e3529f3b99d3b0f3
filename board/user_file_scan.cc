#include "board/user_file_scan.h"

#include <charconv>

#include "console/open_failure.h"
#include "text/decimal.h"

namespace kestrel {

int32_t unusualDatePairValue(std::string_view text, size_t start) {
  if (start >= text.size()) return 0;
  return decimalValue(text.substr(start, 2));
}

std::string_view countText(int32_t count, char (&buffer)[16]) {
  // to_chars gives the bytes of "%ld" for any 32-bit value, without the
  // cost of a format string on every record.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, count);
  return {buffer, static_cast<size_t>(result.ptr - buffer)};
}

bool ProgressFigure::nextInPlace(size_t& changed) {
  size_t at = shownLength_;
  while (at > 0 && shown_[at - 1] == '9') --at;
  if (at == 0) return false;  // all nines: the figure gains a digit
  ++shown_[at - 1];
  for (size_t i = at; i < shownLength_; ++i) shown_[i] = '0';
  changed = at - 1;
  return true;
}

bool ProgressFigure::show(Console& console, int32_t count) {
  const int stride = console.progressStride();
  if (stride > 1 && shownLength_ > 0 && count % stride != 0) {
    notedCount_ = count;
    noted_ = true;
    return false;
  }
  return draw(console, count);
}

bool ProgressFigure::finish(Console& console) {
  if (!noted_) return false;
  return draw(console, notedCount_);
}

bool ProgressFigure::draw(Console& console, int32_t count) {
  noted_ = false;
  const bool shown = shownLength_ > 0;
  if (shown && count == shownCount_) return false;
  size_t changed = 0;
  bool newWidth = false;
  // A scan counts up by one: carry through the trailing nines in place
  // instead of converting the whole number.
  if (!(shown && shownCount_ >= 0 && count == shownCount_ + 1 && nextInPlace(changed))) {
    char figure[16];
    const std::string_view text = countText(count, figure);
    newWidth = text.size() != shownLength_;
    text.copy(shown_, text.size());
    shownLength_ = text.size();
  }
  shownCount_ = count;
  console.moveTo(column_ + static_cast<int>(changed), row_);
  console.writeProgress({shown_ + changed, shownLength_ - changed});
  return newWidth;
}

}  // namespace kestrel
