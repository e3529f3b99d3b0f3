// A laid-out bulletin held whole, for the tests that look at its cells,
// and the texts kesview makes of it as strings.
#ifndef KESTREL_TESTING_SCREEN_ROWS_H_
#define KESTREL_TESTING_SCREEN_ROWS_H_

#include <string>
#include <string_view>
#include <vector>

#include "render/bulletin_interpreter.h"
#include "render/html_page.h"
#include "render/row_sink.h"
#include "render/screen_text.h"

namespace kestrel::testing {

class ScreenRows : public RowSink {
 public:
  void row(const ScreenRow& cells) override { rows_.push_back(cells); }

  int rowCount() const { return static_cast<int>(rows_.size()); }
  // Columns and rows from 1; outside the screen, a blank light grey on black.
  const Cell& cell(int column, int row) const {
    static const Cell blank{};
    if (row < 1 || row > rowCount() || column < 1 || column > kScreenColumns) return blank;
    return rows_[static_cast<size_t>(row - 1)][static_cast<size_t>(column - 1)];
  }
  // The row's 80 glyphs, code page 437.
  std::string rowText(int row) const {
    std::string text;
    for (int column = 1; column <= kScreenColumns; ++column) text += cell(column, row).glyph;
    return text;
  }

 private:
  std::vector<ScreenRow> rows_;
};

inline ScreenRows layOut(std::string_view bulletin) {
  ScreenRows rows;
  layBulletin(bulletin, rows);
  return rows;
}

inline TextOut appendTo(std::string& text) {
  return [&text](std::string_view piece) { text.append(piece); };
}

inline std::string plainScreenText(std::string_view bulletin) {
  std::string text;
  PlainScreenText rows(appendTo(text));
  layBulletin(bulletin, rows);
  return text;
}

inline std::string terminalScreenText(std::string_view bulletin) {
  std::string text;
  TerminalScreenText rows(appendTo(text));
  layBulletin(bulletin, rows);
  return text;
}

inline std::string htmlPage(std::string_view bulletin, std::string_view title) {
  std::string text;
  HtmlPage page(appendTo(text), title);
  layBulletin(bulletin, page);
  page.finish();
  return text;
}

}  // namespace kestrel::testing

#endif
