// The text console of the suite: an 80x25 screen with cursor positions,
// colours and a text window, the screen every program draws on.
//
// Three implementations stand behind this interface: the terminal (ANSI
// sequences, console_posix.cc), the plain one for output that is not a
// terminal (one line per message, plain_console.h), and the screen model
// that tests read back (screen_model.h). makeConsole() picks one.
#ifndef KESTREL_CONSOLE_CONSOLE_H_
#define KESTREL_CONSOLE_CONSOLE_H_

#include <memory>
#include <string>
#include <string_view>

namespace kestrel {

// The 16 console colours.
enum Colour : int {
  kBlack = 0,
  kBlue = 1,
  kGreen = 2,
  kCyan = 3,
  kRed = 4,
  kMagenta = 5,
  kBrown = 6,
  kLightGrey = 7,
  kDarkGrey = 8,
  kLightBlue = 9,
  kLightGreen = 10,
  kLightCyan = 11,
  kLightRed = 12,
  kLightMagenta = 13,
  kYellow = 14,
  kWhite = 15,
};

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;

// Where a plain line goes: failure messages to standard error, every
// other line to standard output.
enum class PlainStream { kOutput, kFailures };

class Console {
 public:
  virtual ~Console() = default;

  // Clears the current window (the whole screen unless a window is set)
  // with the background colour and puts the cursor at its top left.
  virtual void clearScreen() = 0;
  // Column and row count from 1 within the current window. A position
  // outside the window leaves the cursor where it is.
  virtual void moveTo(int column, int row) = 0;
  // Blanks the cursor's row from the cursor to the window's right edge.
  virtual void clearToEndOfRow() = 0;
  virtual void setTextColour(int colour) = 0;
  virtual void setBackground(int colour) = 0;
  // Code page 437 text at the cursor, in the current colours, wrapping at
  // the window's right edge. The bell (0x07) sounds and takes no column.
  virtual void write(std::string_view text) = 0;
  // As write, for a figure that is rewritten in place for every caller,
  // record or line. It may be drawn lazily: the last value of a phase is
  // always shown, and what stays on the screen is the same.
  virtual void writeProgress(std::string_view text) = 0;
  // A text window in screen coordinates, which later positions are
  // relative to. (1, 1, 80, 25) is the whole screen.
  virtual void setWindow(int left, int top, int right, int bottom) = 0;
  // Fills the window with the background colour by inserting blank lines;
  // the cursor goes to the window's top left.
  virtual void fillWindow() = 0;
  // Line input at the cursor: at most maxLength characters, shown as they
  // are typed; Backspace and Left arrow erase the last one; Enter ends.
  // At the end of input the answer is what was typed so far.
  virtual std::string readLine(size_t maxLength) = 0;
  // True when the last readLine took its answer from a line of text (no
  // keys to read) and left out characters past maxLength: nobody saw the
  // field fill up, so the program may say so.
  virtual bool lastAnswerCut() const { return false; }
  // True once a line input was ended by Ctrl-C or Ctrl-\ typed at a
  // terminal: the program is to stop without finishing its work. Every
  // later readLine gives an empty answer at once.
  virtual bool inputAborted() const { return false; }
  // Draws whatever is still pending. Called at the end of every program.
  virtual void flush() = 0;
  // How many values of a progress figure that counts up a caller may pass
  // over between two that it shows, provided it shows the last value of
  // the phase: 1 where every value must reach the screen (a terminal, the
  // screen model of tests), more where only the last one is ever printed.
  virtual int progressStride() const { return 1; }

  // Whether standard output is a terminal, whatever form the screen is
  // drawn in. Asked by the programs that write their own bytes (kesview's
  // screen in colour, kesorder's messages at the cursor).
  virtual bool outputIsTerminal() const = 0;
  // Bytes past the screen, as they are, on standard output or standard
  // error: the output of a program that draws no screen of its own (a
  // page, a viewed bulletin, a message where the terminal's cursor
  // stands). What the screen holds is drawn or printed first.
  virtual void writeStream(std::string_view bytes, PlainStream stream) = 0;

  // Off a terminal, row is printed as lines (several where they hold line
  // ends) instead of the text it shows, which stays as it is on the
  // screen: what the plain form adds for a reader of a log (the program's
  // name, a path quoted so that its blanks show, where to find help).
  // Given after the row is written; the next text written there drops it.
  virtual void setPlainForm(int row, std::string_view lines) {
    static_cast<void>(row);
    static_cast<void>(lines);
  }

  // The name of the program that draws on this console, for the lines
  // that name it off a terminal; empty when not known.
  void setProgramName(std::string_view name) { programName_ = name; }
  const std::string& programName() const { return programName_; }

  // Text for standard error once the program's use of the console is
  // finished, below the screen on a terminal (kestrel's lines about the
  // companions that failed). Kept here until then.
  void keepForAfterScreen(std::string_view text) { afterScreen_ += text; }
  const std::string& afterScreen() const { return afterScreen_; }

  // The first line printed as a failure off a terminal (a line of the
  // failure rows, or failure bytes given to writeStream): the reason that
  // the program's dated trace names (board/run_trace.h). Empty while none.
  const std::string& firstFailureLine() const { return firstFailure_; }

 protected:
  void noteFailureLine(std::string_view line) {
    if (firstFailure_.empty()) firstFailure_.assign(line.substr(0, line.find('\n')));
  }

 private:
  std::string afterScreen_;
  std::string firstFailure_;
  std::string programName_;
};

// The status row, under the title: where each phase says what it does and
// counts its progress.
constexpr int kStatusRow = 13;

// Starts a phase's message: clears the status row and the row under it
// (which a longer message before may have reached) and writes text at
// column of the status row.
void showStatus(Console& console, int column, std::string_view text);
// The same, but the row under the status row keeps what it holds: the
// caller log pass and each bulletin that kesrecnt writes clear only the
// status row.
void showStatusRowOnly(Console& console, int column, std::string_view text);

// Moves to (column, row) and writes text there.
void writeAt(Console& console, int column, int row, std::string_view text);
// Clears row from column 1 to the right edge.
void clearRow(Console& console, int row);

}  // namespace kestrel

#endif
