// An 80x25 screen of cells held in memory: the truth that every console
// draws from, and what tests read screens back from.
#ifndef KESTREL_CONSOLE_SCREEN_MODEL_H_
#define KESTREL_CONSOLE_SCREEN_MODEL_H_

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace kestrel {

struct Cell {
  char glyph = ' ';  // code page 437 byte
  unsigned char foreground = kLightGrey;
  unsigned char background = kBlack;
  bool operator==(const Cell&) const = default;
};

// The screen's state and the rules of every console operation on it:
// window-relative positions, wrapping and scrolling inside the window,
// the bell taking no column.
class ScreenModel {
 public:
  ScreenModel();

  void clearWindow();
  void moveTo(int column, int row);
  void clearToEndOfRow();
  void setTextColour(int colour) { foreground_ = static_cast<unsigned char>(colour & 15); }
  void setBackground(int colour) { background_ = static_cast<unsigned char>(colour & 15); }
  void write(std::string_view text);
  void setWindow(int left, int top, int right, int bottom);
  void fillWindow();

  // Screen coordinates from 1, whatever the window.
  const Cell& cell(int column, int row) const { return cells_[index(column, row)]; }
  // Sets one cell, screen coordinates from 1, with no wrapping or
  // scrolling: how a replayed terminal puts what it was sent.
  void setCell(int column, int row, const Cell& cell) { put(column, row, cell); }
  // Whether an operation has set the cell (even to what it held) since
  // the last clearTouched(): what a terminal must draw, since the screen
  // it draws on may hold another program's text.
  bool touched(int column, int row) const { return touched_[index(column, row)]; }
  void clearTouched() { touched_.fill(false); }
  // The row's 80 glyphs.
  std::string rowText(int row) const;
  // The glyphs from column, count of them.
  std::string textAt(int column, int row, size_t count) const;
  int cursorColumn() const { return cursorColumn_; }
  int cursorRow() const { return cursorRow_; }
  int textColour() const { return foreground_; }
  int background() const { return background_; }
  int bells() const { return bells_; }
  int windowLeft() const { return left_; }
  int windowTop() const { return top_; }
  int windowRight() const { return right_; }
  int windowBottom() const { return bottom_; }

  // Called with a screen row whenever that row's cells are about to be
  // blanked (a clear, a fill, a scroll). The plain console prints from it.
  void setBlankingHook(std::function<void(int row)> hook) { blankingHook_ = std::move(hook); }

 private:
  static size_t index(int column, int row) {
    return static_cast<size_t>((row - 1) * kScreenColumns + (column - 1));
  }
  void put(int column, int row, const Cell& cell) {
    cells_[index(column, row)] = cell;
    touched_[index(column, row)] = true;
  }
  void blankRow(int row, int fromColumn, int toColumn);
  void newLine();
  void scrollWindowUp();

  std::array<Cell, kScreenColumns * kScreenRows> cells_;
  std::array<bool, kScreenColumns * kScreenRows> touched_{};
  int cursorColumn_ = 1;  // screen coordinates
  int cursorRow_ = 1;
  unsigned char foreground_ = kLightGrey;
  unsigned char background_ = kBlack;
  int left_ = 1, top_ = 1, right_ = kScreenColumns, bottom_ = kScreenRows;
  int bells_ = 0;
  std::function<void(int row)> blankingHook_;
};

// The console of tests: a screen model and nothing else. Input comes
// from a script of keys: one byte per key, "\r" or "\n" for Enter, 0x7F
// or 0x08 for Backspace, "\x1b[D" for Left arrow, 0x03 or 0x1C to abort.
class ScreenConsole : public Console {
 public:
  explicit ScreenConsole(std::string keys = "") : keys_(std::move(keys)) {}

  void clearScreen() override { screen_.clearWindow(); }
  void moveTo(int column, int row) override { screen_.moveTo(column, row); }
  void clearToEndOfRow() override { screen_.clearToEndOfRow(); }
  void setTextColour(int colour) override { screen_.setTextColour(colour); }
  void setBackground(int colour) override { screen_.setBackground(colour); }
  void write(std::string_view text) override { screen_.write(text); }
  void writeProgress(std::string_view text) override { screen_.write(text); }
  void setWindow(int l, int t, int r, int b) override { screen_.setWindow(l, t, r, b); }
  void fillWindow() override { screen_.fillWindow(); }
  std::string readLine(size_t maxLength) override;
  bool inputAborted() const override { return aborted_; }
  void setPlainForm(int row, std::string_view lines) override {
    if (row >= 1 && row <= kScreenRows) plainForms_[static_cast<size_t>(row)] = lines;
  }
  // What setPlainForm gave the row last; empty when nothing.
  const std::string& plainForm(int row) const { return plainForms_[static_cast<size_t>(row)]; }
  void flush() override {}
  bool outputIsTerminal() const override { return outputIsTerminal_; }
  void writeStream(std::string_view bytes, PlainStream stream) override {
    (stream == PlainStream::kOutput ? output_ : failures_) += bytes;
  }

  const ScreenModel& screen() const { return screen_; }
  // What a program wrote with writeStream, on each stream.
  const std::string& streamOutput() const { return output_; }
  const std::string& streamFailures() const { return failures_; }
  // Standard output is to be taken for a terminal.
  void setOutputIsTerminal(bool terminal) { outputIsTerminal_ = terminal; }

 private:
  ScreenModel screen_;
  std::string output_;
  std::string failures_;
  std::array<std::string, kScreenRows + 1> plainForms_;
  bool outputIsTerminal_ = false;
  std::string keys_;
  size_t nextKey_ = 0;
  bool aborted_ = false;
};

}  // namespace kestrel

#endif
