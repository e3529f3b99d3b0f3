// A bulletin as kesview lays it, row by row, held against a plain screen
// that keeps every row in memory and empties itself at each form feed:
// what kesview draws must be that screen's rows, whatever the bytes.
#include <algorithm>
#include <string>
#include <vector>

#include "fuzz/finding.h"
#include "fuzz/fuzz_targets.h"
#include "render/bulletin_interpreter.h"
#include "render/escape_sequence.h"
#include "render/graphic_rendition.h"
#include "render/row_sink.h"
#include "render/screen_text.h"

namespace kestrel::fuzz {
namespace {

// Copies each row it is handed, in order, so that the drawn rows can be compared by index once the
// whole bulletin is laid.
class KeptRows : public RowSink {
 public:
  void row(const ScreenRow& cells) override { rows.push_back(cells); }
  std::vector<ScreenRow> rows;
};

// The whole screen in memory: the slow and obvious reading of a bulletin.
class PlainScreen {
 public:
  void lay(std::string_view bytes) {
    // step returns how many bytes it used, and this loop ends only because that is at least 1. A
    // 0x1A ends the text, but one inside an escape sequence is skipped with it.
    for (size_t at = 0; at < bytes.size() && bytes[at] != 0x1A;) at += step(bytes, at);
  }
  const std::vector<ScreenRow>& rows() const { return rows_; }

 private:
  size_t step(std::string_view bytes, size_t at) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0x1B) {
      const EscapeSequence sequence = readEscapeSequence(bytes, at);
      // Other sequences change nothing but are still stepped over whole, so their bytes are not
      // put as glyphs.
      if (sequence.plainControl) control(sequence);
      return sequence.length;
    }
    if (byte == '\r') {
      column_ = 1;
      wrapPending_ = false;
    } else if (byte == '\n') {
      // Only the position moves here; put adds the rows. "A\n\n\nB" gives four rows, two of them
      // blank, while "A\n\n\n" gives one.
      ++row_;
      column_ = 1;
      wrapPending_ = false;
    } else if (byte == 0x0C) {
      // The colours outlast the form feed; only rows and position start afresh.
      rows_.clear();
      row_ = column_ = 1;
      wrapPending_ = false;
    } else if (byte >= 0x20 && byte != 0x7F) {
      put(static_cast<char>(byte));
    }
    return 1;
  }

  void put(char glyph) {
    // A glyph in the last column leaves the position there, and only the next glyph wraps. A full
    // row followed by CR LF therefore takes one row, not two.
    if (wrapPending_) {
      ++row_;
      column_ = 1;
      wrapPending_ = false;
    }
    if (rows_.size() < static_cast<size_t>(row_)) rows_.resize(static_cast<size_t>(row_));
    rows_[static_cast<size_t>(row_ - 1)][static_cast<size_t>(column_ - 1)] =
        Cell{glyph, static_cast<unsigned char>(colours_.foreground()),
             static_cast<unsigned char>(colours_.background())};
    if (column_ == kScreenColumns) {
      wrapPending_ = true;
    } else {
      ++column_;
    }
  }

  void control(const EscapeSequence& sequence) {
    // Needs at least one parameter. Zero counts as 1, and moves stop at the row's edges: 10 to the
    // left from column 3 gives column 1.
    const int count = sequence.parameters.front() == 0 ? 1 : sequence.parameters.front();
    if (sequence.finalByte == 'C') column_ = std::min(kScreenColumns, column_ + count);
    if (sequence.finalByte == 'D') column_ = std::max(1, column_ - count);
    if (sequence.finalByte == 'C' || sequence.finalByte == 'D') wrapPending_ = false;
    if (sequence.finalByte == 'm') colours_.apply(sequence.parameters);
  }

  std::vector<ScreenRow> rows_;
  // Row and column count from 1, so put subtracts 1 to index.
  int row_ = 1;
  int column_ = 1;
  bool wrapPending_ = false;
  GraphicRendition colours_;
};

}  // namespace

std::string fuzzBulletinView(std::string_view input) {
  Findings findings;
  KeptRows drawn;
  layBulletin(input, drawn);
  PlainScreen screen;
  screen.lay(input);
  findings.check(drawn.rows.size() == screen.rows().size(),
                 "rows drawn: " + std::to_string(drawn.rows.size()) +
                     ", on the screen: " + std::to_string(screen.rows().size()));
  // A differing row count is already recorded, so only rows that both sides have are compared.
  const size_t common = std::min(drawn.rows.size(), screen.rows().size());
  for (size_t row = 0; row < common; ++row) {
    findings.check(drawn.rows[row] == screen.rows()[row],
                   "row " + std::to_string(row + 1) + " differs from the screen's");
  }
  // The text form has one line for each row.
  std::string text;
  PlainScreenText plain([&text](std::string_view piece) { text.append(piece); });
  layBulletin(input, plain);
  findings.check(
      static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) == screen.rows().size(),
      "the text's lines are not the screen's rows");
  return findings.text();
}

}  // namespace kestrel::fuzz
