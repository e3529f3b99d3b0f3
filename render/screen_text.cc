#include "render/screen_text.h"

#include "text/cp437.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

// The console's colours in SGR numbering; the bright eight as 90 to 97
// (foreground) and 100 to 107 (background), as the terminal console does.
int sgrColour(int colour) {
  static constexpr int kSgrOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kSgrOrder[colour & 7] + ((colour & 8) != 0 ? 60 : 0);
}

bool isBlankOnBlack(const Cell& cell) { return cell.glyph == ' ' && cell.background == kBlack; }
bool isBlankGlyph(const Cell& cell) { return cell.glyph == ' '; }

// The number of columns worth writing: up to the last cell that shows.
size_t usedColumns(const ScreenRow& cells, bool (*empty)(const Cell&)) {
  size_t columns = cells.size();
  while (columns > 0 && empty(cells[columns - 1])) --columns;
  return columns;
}

}  // namespace

void PlainScreenText::row(const ScreenRow& cells) {
  text_.clear();
  const size_t columns = usedColumns(cells, isBlankGlyph);
  for (size_t column = 0; column < columns; ++column) {
    text_ += cp437GlyphUtf8(static_cast<unsigned char>(cells[column].glyph));
  }
  text_ += '\n';
  out_(text_);
}

void TerminalScreenText::row(const ScreenRow& cells) {
  text_.clear();
  const Cell* shown = nullptr;
  const size_t columns = usedColumns(cells, isBlankOnBlack);
  for (size_t column = 0; column < columns; ++column) {
    const Cell& cell = cells[column];
    if (shown == nullptr || cell.foreground != shown->foreground ||
        cell.background != shown->background) {
      text_ += formatText("\x1b[0;%d;%dm", 30 + sgrColour(cell.foreground),
                          40 + sgrColour(cell.background));
    }
    shown = &cell;
    text_ += cp437GlyphUtf8(static_cast<unsigned char>(cell.glyph));
  }
  text_ += "\x1b[0m\n";
  out_(text_);
}

}  // namespace kestrel
