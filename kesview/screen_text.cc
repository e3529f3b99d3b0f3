/*
 * Turns a laid-out BulletinScreen into UTF-8 lines, one for each row, either bare or with SGR
 * colour sequences. Both forms cut the trailing cells that show nothing, but judge them
 * differently: the bare text drops trailing blanks of any colour, while the coloured text keeps
 * those whose background is not black. Rows and columns count from 1.
 */
#include "kesview/screen_text.h"

#include "common/cp437.h"
#include "common/text_format.h"

namespace kestrel {
namespace {

// The console's colours in SGR numbering; the bright eight as 90 to 97
// (foreground) and 100 to 107 (background), as the terminal console does.
int sgrColour(int colour) {
  // Bits 0 and 2 trade places: colour 1 becomes 4, and its bright twin 9 becomes 4 + 60 = 64,
  // which is 94 once the caller adds 30.
  static constexpr int kSgrOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kSgrOrder[colour & 7] + ((colour & 8) != 0 ? 60 : 0);
}

bool isBlankOnBlack(const Cell& cell) { return cell.glyph == ' ' && cell.background == kBlack; }

// The number of columns worth writing: up to the last cell that shows.
int usedColumns(const BulletinScreen& screen, int row, bool (*empty)(const Cell&)) {
  int columns = kScreenColumns;
  while (columns > 0 && empty(screen.cell(columns, row))) --columns;
  return columns;
}

bool isBlankGlyph(const Cell& cell) { return cell.glyph == ' '; }

void appendTerminalRow(const BulletinScreen& screen, int row, std::string& out) {
  const Cell* shown = nullptr;
  const int columns = usedColumns(screen, row, isBlankOnBlack);
  for (int column = 1; column <= columns; ++column) {
    const Cell& cell = screen.cell(column, row);
    // Colours are sent only where they change; the null pointer makes column 1 send them too.
    if (shown == nullptr || cell.foreground != shown->foreground ||
        cell.background != shown->background) {
      out += formatText("\x1b[0;%d;%dm", 30 + sgrColour(cell.foreground),
                        40 + sgrColour(cell.background));
    }
    shown = &cell;
    out += cp437GlyphUtf8(static_cast<unsigned char>(cell.glyph));
  }
  // The reset comes before the newline, so that no background colour runs on into the next line.
  out += "\x1b[0m\n";
}

}  // namespace

std::string plainScreenText(const BulletinScreen& screen) {
  std::string out;
  for (int row = 1; row <= screen.rowCount(); ++row) {
    const int columns = usedColumns(screen, row, isBlankGlyph);
    // Cut while each column is still one byte; in UTF-8 a glyph may take several.
    out += cp437ToUtf8(screen.rowText(row).substr(0, static_cast<size_t>(columns)));
    out += '\n';
  }
  return out;
}

std::string terminalScreenText(const BulletinScreen& screen) {
  std::string out;
  for (int row = 1; row <= screen.rowCount(); ++row) appendTerminalRow(screen, row, out);
  return out;
}

}  // namespace kestrel
