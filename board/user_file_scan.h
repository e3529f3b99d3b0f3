// What kesrecnt and kesfresh share around their scan of the user file:
// the date pairs of the user records and the progress figure.
#ifndef KESTREL_BOARD_USER_FILE_SCAN_H_
#define KESTREL_BOARD_USER_FILE_SCAN_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "platform/byte_source.h"
#include "platform/files.h"

namespace kestrel {

// The pair from start (counted from 0) read by decimalValue: the slow
// path of datePairValue, for a pair that is not two digits.
int32_t unusualDatePairValue(std::string_view text, size_t start);

// The two-character pair of a date or time at position (1 = the first
// character) read as a decimal number. A text that ends inside the pair
// gives what is there ("1" reads 1); a missing pair reads 0. Inline: it
// runs five times for every record of the user file.
inline int32_t datePairValue(std::string_view text, size_t position) {
  const size_t start = position - 1;
  // Two digits, by far the common case, give what decimalValue would.
  if (start + 1 < text.size()) {
    const auto tens = static_cast<unsigned>(text[start] - '0');
    const auto units = static_cast<unsigned>(text[start + 1] - '0');
    if (tens < 10 && units < 10) return static_cast<int32_t>(tens * 10 + units);
  }
  return unusualDatePairValue(text, start);
}

// count as "%ld" writes it, in buffer. Cheap enough for every record of
// a million-user file.
std::string_view countText(int32_t count, char (&buffer)[16]);

// A record count shown at a fixed place of the screen for every record.
// Only the digits that differ from the value shown before are written,
// so after every call the screen is the one that writing the whole
// "%ld" figure there gives, at a fraction of the cost. Nothing else may
// write over the figure between calls.
class ProgressFigure {
 public:
  ProgressFigure(int column, int row) : column_(column), row_(row) {}

  // Shows count. True when the figure has a new width, so that a text
  // that follows it must be written again (the cursor is then just past
  // the figure). Where the console allows it (Console::progressStride),
  // most counts are only noted, and finish() shows the last one.
  bool show(Console& console, int32_t count);
  // Shows the last count that show() only noted; false when there is none.
  bool finish(Console& console);

 private:
  int column_;
  int row_;
  // Makes shown_ the figure of shownCount_ + 1 where that keeps its
  // width, and gives the first digit that changed.
  bool nextInPlace(size_t& changed);
  bool draw(Console& console, int32_t count);

  int32_t shownCount_ = 0;  // nothing is shown yet while shownLength_ is 0
  char shown_[16] = {};
  size_t shownLength_ = 0;
  int32_t notedCount_ = 0;
  bool noted_ = false;  // notedCount_ is not shown yet
};

}  // namespace kestrel

#endif
