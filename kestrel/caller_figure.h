// The caller number that the caller log pass shows for every caller
// record, "#" and the record's number text at one place of the status
// row.
#ifndef KESTREL_KESTREL_CALLER_FIGURE_H_
#define KESTREL_KESTREL_CALLER_FIGURE_H_

#include <string>
#include <string_view>

#include "console/console.h"

namespace kestrel {

// Each number is written over the one before, so a shorter number leaves
// the end of a longer one on the screen. Where the console allows it
// (Console::progressStride), most numbers are only noted: every
// stride-th one and the last are drawn as what writing each number in
// turn would have left there, with the cursor where the last one left
// it. A number text that is not plain printable bytes, or that would
// reach the row's end, is written as it is, and so is every one after it.
class CallerFigure {
 public:
  CallerFigure(Console& console, int column, int row);
  // Draws the last noted number.
  ~CallerFigure() { finish(); }
  CallerFigure(const CallerFigure&) = delete;
  CallerFigure& operator=(const CallerFigure&) = delete;

  void show(std::string_view numberText);
  // Draws the last number that show only noted.
  void finish();

 private:
  void write(std::string_view text);

  Console& console_;
  int column_;
  int row_;
  int stride_;
  int noted_ = 0;  // numbers noted since the last drawn
  // What the numbers written so far left on the screen from column_ on,
  // and how long the last one was.
  std::string shown_;
  size_t lastLength_ = 0;
};

}  // namespace kestrel

#endif
