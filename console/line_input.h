// The line input of the console, shared by the terminal and the screen
// console of tests: keys decoded from the bytes a terminal sends, and the
// editing rules of a field of limited length.
#ifndef KESTREL_CONSOLE_LINE_INPUT_H_
#define KESTREL_CONSOLE_LINE_INPUT_H_

#include <functional>
#include <string>
#include <string_view>

#include "console/screen_model.h"

namespace kestrel {

struct Key {
  enum Kind {
    kCharacter,  // a character to store, in character
    kEnter,
    kErase,    // Backspace or Left arrow
    kIgnored,  // any other extended key (arrows, function keys, Home...)
    kAbort,    // Ctrl-C or Ctrl-\: the person at the keyboard gives up
    kEnd,      // no more input
  };
  Kind kind = kEnd;
  char character = 0;
};

// What a key source's nextByte returns when no byte followed an ESC in
// time: the Escape key pressed alone, which is ignored.
constexpr int kNoByteInTime = -2;

// Reads one key. nextByte returns the next input byte, or -1 at the end.
// CR and LF are Enter; 0x7F and 0x08 Backspace; ESC [ D and ESC O D the
// Left arrow; every other escape sequence is consumed whole and ignored,
// and so is an ESC that nothing followed in time (kNoByteInTime). 0x03
// (Ctrl-C) and 0x1C (Ctrl-\) abort; every other control byte is ignored.
Key decodeKey(const std::function<int()>& nextByte);

struct EditedLine {
  std::string text;
  bool aborted = false;  // ended by an abort key; text is then what was stored
};

// Edits one field at the screen's cursor: a character is stored and shown
// while fewer than maxLength are stored; a further one is not, and the
// bell sounds, so that a full field shows it is full (the cursor stays);
// an erase removes the last character and blanks it on the screen; Enter,
// an abort key or the end of input ends the field.
EditedLine editLine(ScreenModel& screen, const std::function<Key()>& nextKey, size_t maxLength);

// One answer that came as a line of text (standard input not a terminal),
// its bytes taken as the keys of the terminal path are: characters stored
// up to maxLength, Backspace and Left arrow erasing, and every control
// byte and escape sequence dropped, the abort keys and line ends included
// (the line is the answer). *cut (when given) tells whether a character
// came while maxLength were stored, and so was left out.
std::string answerFromLine(std::string_view line, size_t maxLength, bool* cut = nullptr);

}  // namespace kestrel

#endif
