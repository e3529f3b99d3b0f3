// The console on a terminal: the screen is kept in a ScreenModel, and
// after each operation the cells that an operation set and that differ
// from what the terminal shows are drawn with ANSI/VT100 sequences, then
// the terminal's cursor is put where the model's cursor stands. Cells that
// no operation set are never drawn, so a program started by another one
// writes on the screen that the first left, as on the console.
//
// The sequences drawn (and nothing else): ESC [ 0 ; fg ; bg m before a
// cell whose colours differ from the previous one (fg 30-37 or 90-97, bg
// 40-47 or 100-107, by the console colour's number), ESC [ row ; column H,
// ESC [ 2 J when the whole screen is cleared, ESC [ 0 m at the end of
// every draw, and the bell byte 0x07. Cells are drawn as UTF-8 when the
// locale says so, as their code page 437 bytes otherwise.
//
// The POSIX side (raw mode, reading keys, signals) is in console_posix.cc;
// this class only sees the functions of TerminalIo, so tests can draw
// into a string and script the keys.
#ifndef KESTREL_CONSOLE_TERMINAL_CONSOLE_H_
#define KESTREL_CONSOLE_TERMINAL_CONSOLE_H_

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/line_input.h"
#include "console/screen_model.h"

namespace kestrel {

struct TerminalIo {
  // Receives the bytes of one draw, in one call.
  std::function<void(std::string_view)> output;
  // Receives what writeStream gives standard error. May be empty.
  std::function<void(std::string_view)> failureOutput;
  // Key by key input (standard input is a terminal): the next byte typed,
  // -1 at the end of input, kNoByteInTime (line_input.h) when a sequence
  // stops after ESC. Empty when answers come as lines.
  std::function<int()> nextByte;
  // Line input (standard input is not a terminal): one line without its
  // end, false at the end of input.
  std::function<bool(std::string&)> nextLine;
  // Called once before the first key is read (raw mode on). May be empty.
  std::function<void()> startKeys;
  // Milliseconds of a steady clock; empty for std::chrono::steady_clock.
  std::function<std::int64_t()> clock;
  // Cells are drawn as UTF-8 (true) or as code page 437 bytes (false).
  bool utf8 = true;
};

// The text that draws one cell's glyph: its UTF-8 form (control bytes as
// the pictures the console shows for them), or the byte itself when utf8
// is false (control bytes as '?', which a terminal would act on).
std::string glyphForTerminal(unsigned char glyph, bool utf8);

class TerminalConsole : public Console {
 public:
  // A progress figure is drawn at most once in this many milliseconds.
  static constexpr std::int64_t kProgressIntervalMs = 50;

  explicit TerminalConsole(TerminalIo io);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  void clearScreen() override;
  void moveTo(int column, int row) override { screen_.moveTo(column, row); }
  void clearToEndOfRow() override;
  void setTextColour(int colour) override { screen_.setTextColour(colour); }
  void setBackground(int colour) override { screen_.setBackground(colour); }
  void write(std::string_view text) override;
  void writeProgress(std::string_view text) override;
  void setWindow(int l, int t, int r, int b) override { screen_.setWindow(l, t, r, b); }
  void fillWindow() override;
  // Key by key: raw keys edited by editLine, echoed through the model and
  // drawn after each key; in a UTF-8 locale a character beyond ASCII is
  // stored as its code page 437 byte, and ignored when it has none. Ctrl-C
  // or Ctrl-\ ends it and every later one (inputAborted). From lines: one
  // line taken by answerFromLine (control bytes dropped, cut to maxLength),
  // shown in the field; at the end of input every answer is empty.
  std::string readLine(size_t maxLength) override;
  bool inputAborted() const override { return aborted_; }
  bool lastAnswerCut() const override { return lastAnswerCut_; }
  void flush() override { draw(); }
  bool outputIsTerminal() const override { return true; }
  // Draws what is pending, then hands the bytes to output or failureOutput.
  void writeStream(std::string_view bytes, PlainStream stream) override;

  const ScreenModel& screen() const { return screen_; }

 private:
  void draw();
  void drawRow(int row, std::string& out, int& foreground, int& background);
  Key nextKey();
  std::int64_t now() const;

  TerminalIo io_;
  ScreenModel screen_;
  // What the terminal shows, where known_ says it is known.
  std::array<Cell, kScreenColumns * kScreenRows> shown_;
  std::array<bool, kScreenColumns * kScreenRows> known_{};
  // The whole screen was cleared to this cell since the last draw.
  bool screenCleared_ = false;
  Cell clearedTo_;
  bool keysStarted_ = false;
  bool linesEnded_ = false;
  bool aborted_ = false;
  bool lastAnswerCut_ = false;
  int bellsDrawn_ = 0;
  int cursorDrawn_ = 0;  // row * 100 + column of the cursor last drawn
  std::int64_t lastProgressDraw_ = 0;
};

}  // namespace kestrel

#endif
