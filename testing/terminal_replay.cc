/*
 * Turns terminal output back into a screen, one byte at a time through a small state machine.
 * Plain bytes become glyphs or cursor moves, while an escape sequence or a UTF-8 character is
 * collected until its last byte and then acted on. The replay keeps its own column, row and
 * pending wrap and copies the position to the model with moveTo; the current colours live in the
 * model alone.
 */
#include "testing/terminal_replay.h"

#include <map>
#include <vector>

#include "console/terminal_console.h"

namespace kestrel::testing {
namespace {

// The console colour of an ANSI colour number 0-7 (red and blue swap).
int consoleColour(int ansi) {
  // ANSI red is 1 and becomes 4, ANSI blue is 4 and becomes 1; yellow and cyan, 3 and 6, swap
  // likewise.
  static constexpr int kConsoleOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kConsoleOrder[ansi & 7];
}

// UTF-8 text of a glyph back to its code page 437 byte, as the terminal
// console draws it.
const std::map<std::string, unsigned char>& glyphBytes() {
  static const std::map<std::string, unsigned char> bytes = [] {
    std::map<std::string, unsigned char> m;
    // Downwards, so that a blank reads as 0x20 rather than as NUL.
    for (int b = 255; b >= 0; --b) {
      // try_emplace keeps the entry already there, so where several bytes draw the same glyph the
      // highest byte wins.
      m.try_emplace(glyphForTerminal(static_cast<unsigned char>(b), true),
                    static_cast<unsigned char>(b));
    }
    return m;
  }();
  return bytes;
}

std::vector<int> numbers(const std::string& parameters) {
  // There is at least one number, and a missing one reads as 0: "" gives {0}, "12;40" gives {12,
  // 40} and "5;" gives {5, 0}.
  std::vector<int> out{0};
  for (char c : parameters) {
    if (c == ';') {
      out.push_back(0);
    } else if (c >= '0' && c <= '9') {
      out.back() = out.back() * 10 + (c - '0');
    }
  }
  return out;
}

}  // namespace

TerminalReplay::TerminalReplay(bool utf8) : utf8_(utf8) {}

void TerminalReplay::feed(std::string_view bytes) {
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    // The state and the partly collected text are members, so a sequence cut between two calls of
    // feed goes on where it stopped.
    switch (state_) {
      case State::kGround:
        ground(byte);
        break;
      case State::kEscape:
        if (byte == '[') {
          parameters_.clear();
          state_ = State::kSequence;
        } else {
          ++unknown_;
          state_ = State::kGround;
        }
        break;
      case State::kSequence:
        if (byte >= 0x40 && byte <= 0x7E) {
          controlSequence(static_cast<char>(byte));
          state_ = State::kGround;
        } else {
          parameters_ += c;
        }
        break;
      case State::kUtf8:
        utf8Byte(byte);
        break;
    }
  }
}

void TerminalReplay::ground(unsigned char byte) {
  switch (byte) {
    case 0x1B:
      state_ = State::kEscape;
      return;
    case '\a':
      screen_.write("\a");
      return;
    case '\r':
      column_ = 1;
      wrapPending_ = false;
      break;
    case '\n':
      // On the bottom row the cursor stays put and nothing scrolls. The column is kept as well,
      // since only CR returns to column 1.
      if (row_ < kScreenRows) ++row_;
      break;
    case '\b':
      if (column_ > 1) --column_;
      wrapPending_ = false;
      break;
    default:
      if (byte < 0x20 || byte == 0x7F) {
        ++unknown_;
      } else if (utf8_ && byte >= 0x80) {
        character_.assign(1, static_cast<char>(byte));
        // The lead byte gives the length: 0xE2 starts a character of three bytes, so utf8Byte
        // waits for two more.
        characterLength_ = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        state_ = State::kUtf8;
      } else {
        putGlyph(byte);
      }
      return;
  }
  screen_.moveTo(column_, row_);
}

void TerminalReplay::utf8Byte(unsigned char byte) {
  character_ += static_cast<char>(byte);
  if (character_.size() < characterLength_) return;
  state_ = State::kGround;
  const auto found = glyphBytes().find(character_);
  if (found == glyphBytes().end()) {
    ++unknown_;
    // An unknown character still takes up one cell, which keeps the glyphs after it in their
    // columns.
    putGlyph('?');
  } else {
    putGlyph(found->second);
  }
}

void TerminalReplay::putGlyph(unsigned char glyph) {
  // The wrap put off at the last column happens now. After a glyph in column 80 of row 3, the next
  // one lands in column 1 of row 4, but a CR in between cancels the wrap and stays on row 3.
  if (wrapPending_) {
    column_ = 1;
    if (row_ < kScreenRows) ++row_;
    wrapPending_ = false;
  }
  screen_.setCell(column_, row_,
                  Cell{static_cast<char>(glyph), static_cast<unsigned char>(screen_.textColour()),
                       static_cast<unsigned char>(screen_.background())});
  // A terminal holds the cursor on the last column until the next glyph.
  if (column_ < kScreenColumns) {
    ++column_;
  } else {
    wrapPending_ = true;
  }
  screen_.moveTo(column_, row_);
}

void TerminalReplay::controlSequence(char final) {
  const std::vector<int> n = numbers(parameters_);
  if (!parameters_.empty() && parameters_[0] == '?') return;  // private modes: nothing on screen
  switch (final) {
    case 'H':
    case 'f':
      // A missing or zero coordinate means 1, so ESC [ H goes to the top left corner. Values
      // beyond the screen are held at its edge.
      row_ = n[0] == 0 ? 1 : n[0];
      column_ = n.size() < 2 || n[1] == 0 ? 1 : n[1];
      if (row_ > kScreenRows) row_ = kScreenRows;
      if (column_ > kScreenColumns) column_ = kScreenColumns;
      wrapPending_ = false;
      screen_.moveTo(column_, row_);
      return;
    case 'J':
      // Other forms of erasing leave the switch and are counted as unknown below.
      if (n[0] != 2) break;
      screen_.clearWindow();
      // Clearing does not move a terminal's cursor, so the model is set back to the replay's
      // position.
      screen_.moveTo(column_, row_);
      return;
    case 'K':
      if (n[0] != 0) break;
      screen_.clearToEndOfRow();
      return;
    case 'm':
      selectGraphics();
      return;
    default:
      break;
  }
  ++unknown_;
}

void TerminalReplay::selectGraphics() {
  // Each number is applied in turn, and an empty list reads as a single 0, so ESC [ m resets the
  // colours.
  for (int p : numbers(parameters_)) {
    if (p == 0) {
      screen_.setTextColour(kLightGrey);
      screen_.setBackground(kBlack);
    } else if (p >= 30 && p <= 37) {
      screen_.setTextColour(consoleColour(p - 30));
    } else if (p >= 90 && p <= 97) {
      // The bright colours lie 8 above the dark ones: 91 is ANSI red, 4 in console order, and
      // gives 12.
      screen_.setTextColour(consoleColour(p - 90) + 8);
    } else if (p >= 40 && p <= 47) {
      screen_.setBackground(consoleColour(p - 40));
    } else if (p >= 100 && p <= 107) {
      screen_.setBackground(consoleColour(p - 100) + 8);
    } else if (p == 39) {
      screen_.setTextColour(kLightGrey);
    } else if (p == 49) {
      screen_.setBackground(kBlack);
    } else {
      ++unknown_;
    }
  }
}

ScreenModel replayTerminal(std::string_view output, bool utf8) {
  TerminalReplay replay(utf8);
  replay.feed(output);
  return replay.screen();
}

}  // namespace kestrel::testing
