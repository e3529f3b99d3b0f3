// Where a laid-out bulletin goes: one finished row at a time, from the
// top, so that a bulletin of any length is shown holding one row.
#ifndef KESTREL_RENDER_ROW_SINK_H_
#define KESTREL_RENDER_ROW_SINK_H_

#include <array>
#include <functional>
#include <string_view>

#include "console/console.h"
#include "console/screen_model.h"

namespace kestrel {

using ScreenRow = std::array<Cell, kScreenColumns>;

class RowSink {
 public:
  virtual ~RowSink() = default;
  // The next row down; a row that nothing was put in is all blank cells.
  virtual void row(const ScreenRow& cells) = 0;
};

// Where the text made of the rows is written, piece by piece.
using TextOut = std::function<void(std::string_view)>;

}  // namespace kestrel

#endif
