// The console when standard output is not a terminal (a pipe, a file,
// cron): no escape sequences at all. The screen is kept in a model; each
// row that received text is printed as one plain line, blanks trimmed,
// when it is about to be cleared or at the end, in the order the rows
// were first written. A figure rewritten in place therefore shows once,
// with its last value, and the bell is left out. A text wider than the
// rest of its row is printed at once as one line, however long.
//
// Rows 6 to 8 are where every program puts its failure messages (the
// open and write failures and their reasons on rows 7 and 8, the command
// line errors on 7 and 8, kessetup's name check on 6); their lines go to
// the failure stream, every other row's to the output stream, so that a
// log or cron mail can tell a failure from progress.
#ifndef KESTREL_CONSOLE_PLAIN_CONSOLE_H_
#define KESTREL_CONSOLE_PLAIN_CONSOLE_H_

#include <array>
#include <functional>
#include <string>

#include "console/screen_model.h"

namespace kestrel {

// The stream a line of the screen row goes to.
PlainStream plainStreamOfRow(int row);

class PlainConsole : public Console {
 public:
  using LinePrinter = std::function<void(std::string_view line, PlainStream stream)>;
  using StreamWriter = std::function<void(std::string_view bytes, PlainStream stream)>;

  // printLine receives each line without its end. readAnswer gives one
  // line of input without its end, or false at the end of input.
  // writeStream receives what writeStream is given (nothing is written
  // where it is empty); outputIsTerminal answers outputIsTerminal().
  PlainConsole(LinePrinter printLine, std::function<bool(std::string&)> readAnswer,
               StreamWriter writeStream = {}, bool outputIsTerminal = false);

  void clearScreen() override { screen_.clearWindow(); }
  void moveTo(int column, int row) override { screen_.moveTo(column, row); }
  void clearToEndOfRow() override { screen_.clearToEndOfRow(); }
  void setTextColour(int colour) override { screen_.setTextColour(colour); }
  void setBackground(int colour) override { screen_.setBackground(colour); }
  void write(std::string_view text) override;
  void writeProgress(std::string_view text) override { write(text); }
  void setWindow(int l, int t, int r, int b) override { screen_.setWindow(l, t, r, b); }
  void fillWindow() override { screen_.fillWindow(); }
  // Prints what is pending, then takes one line of input as answerFromLine
  // does: control bytes dropped, cut to maxLength.
  std::string readLine(size_t maxLength) override;
  bool lastAnswerCut() const override { return lastAnswerCut_; }
  void flush() override;
  // A figure is printed once, with the value it has when its row goes.
  int progressStride() const override { return 4096; }
  bool outputIsTerminal() const override { return outputIsTerminal_; }
  void setPlainForm(int row, std::string_view lines) override;
  // Prints every pending row, then hands the bytes on.
  void writeStream(std::string_view bytes, PlainStream stream) override;

  const ScreenModel& screen() const { return screen_; }

 private:
  // Prints every pending row first written no later than row was.
  void printUpTo(int row);
  // text has no line end and runs past the window's right edge.
  bool wouldWrap(std::string_view text) const;
  void writeLongLine(std::string_view text);

  ScreenModel screen_;
  LinePrinter printLine_;
  std::function<bool(std::string&)> readAnswer_;
  StreamWriter writeStream_;
  bool outputIsTerminal_;
  bool lastAnswerCut_ = false;
  // For each row, when it was first written since it was last printed;
  // 0 for a row with nothing to print.
  std::array<unsigned long, kScreenRows + 1> pendingSince_{};
  // The lines a row is printed as instead of its text, where set.
  std::array<std::string, kScreenRows + 1> plainForm_;
  void printRow(int row);
  unsigned long clock_ = 0;
};

}  // namespace kestrel

#endif
