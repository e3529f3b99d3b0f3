// A small terminal emulator for tests: it reads back what the terminal
// console wrote and rebuilds the 80x25 screen in a ScreenModel, so tests
// check texts and colours at their column and row.
//
// Understood: ESC [ row ; column H (and f), ESC [ 2 J, ESC [ K, ESC [ ... m
// with 0, 30-37, 40-47, 90-97, 100-107, 39, 49; the bell 0x07 (counted in
// the model's bells()); CR, LF and BS; UTF-8 text decoded back to code
// page 437 (or bytes taken as they are when the terminal is not UTF-8).
// Anything else is counted in unknownSequences(), so a test can insist
// that a program wrote nothing this replay does not understand.
#ifndef KESTREL_TESTING_TERMINAL_REPLAY_H_
#define KESTREL_TESTING_TERMINAL_REPLAY_H_

#include <string>
#include <string_view>

#include "console/screen_model.h"

namespace kestrel::testing {

class TerminalReplay {
 public:
  // utf8: the terminal's locale uses UTF-8, as the console was told.
  explicit TerminalReplay(bool utf8 = true);

  // The output, whole or in pieces split anywhere.
  void feed(std::string_view bytes);

  // The screen as the terminal shows it now, its cursor included.
  // Default colours (after ESC [ 0 m) are light grey on black.
  const ScreenModel& screen() const { return screen_; }
  int unknownSequences() const { return unknown_; }

 private:
  void ground(unsigned char byte);
  void controlSequence(char final);
  void selectGraphics();
  void putGlyph(unsigned char glyph);
  void utf8Byte(unsigned char byte);

  enum class State { kGround, kEscape, kSequence, kUtf8 };
  bool utf8_;
  ScreenModel screen_;
  State state_ = State::kGround;
  std::string parameters_;
  std::string character_;  // the UTF-8 character being decoded
  size_t characterLength_ = 0;
  int column_ = 1;
  int row_ = 1;
  bool wrapPending_ = false;
  int unknown_ = 0;
};

// Replays output into a fresh screen.
ScreenModel replayTerminal(std::string_view output, bool utf8 = true);

}  // namespace kestrel::testing

#endif
