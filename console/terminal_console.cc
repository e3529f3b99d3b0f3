#include "console/terminal_console.h"

#include <chrono>

#include "text/cp437.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

// The pictures a PC console shows for the control bytes 0x00 to 0x1F.
constexpr std::array<std::string_view, 32> kControlPictures = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};

// The SGR number of a console colour: the console numbers blue as 1 and
// red as 4, ANSI the other way round.
int ansiColour(int colour) {
  static constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsiOrder[colour & 7] + ((colour & 8) != 0 ? 60 : 0);
}

// The code page 437 byte typed as the UTF-8 character that starts with
// lead, or -1 when it has none.
int cp437FromUtf8(unsigned char lead, const std::function<int()>& nextByte) {
  const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  std::string character(1, static_cast<char>(lead));
  for (int i = 1; i < length; ++i) {
    const int b = nextByte();
    if (b < 0x80 || b > 0xBF) return -1;
    character += static_cast<char>(b);
  }
  for (int b = 0x80; b <= 0xFF; ++b) {
    if (cp437GlyphUtf8(static_cast<unsigned char>(b)) == character) return b;
  }
  return -1;
}

}  // namespace

std::string glyphForTerminal(unsigned char glyph, bool utf8) {
  if (!utf8) return std::string(1, glyph < 0x20 || glyph == 0x7F ? '?' : static_cast<char>(glyph));
  if (glyph < 0x20) return std::string(kControlPictures[glyph]);
  if (glyph == 0x7F) return "⌂";
  return std::string(cp437GlyphUtf8(glyph));
}

TerminalConsole::TerminalConsole(TerminalIo io) : io_(std::move(io)) {}

TerminalConsole::~TerminalConsole() { draw(); }

std::int64_t TerminalConsole::now() const {
  if (io_.clock) return io_.clock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TerminalConsole::clearScreen() {
  screen_.clearWindow();
  const bool wholeScreen = screen_.windowLeft() == 1 && screen_.windowTop() == 1 &&
                           screen_.windowRight() == kScreenColumns &&
                           screen_.windowBottom() == kScreenRows;
  if (wholeScreen) {
    screenCleared_ = true;
    clearedTo_ = screen_.cell(1, 1);
  }
  draw();
}

void TerminalConsole::clearToEndOfRow() {
  screen_.clearToEndOfRow();
  draw();
}

void TerminalConsole::fillWindow() {
  screen_.fillWindow();
  draw();
}

void TerminalConsole::write(std::string_view text) {
  screen_.write(text);
  draw();
}

void TerminalConsole::writeStream(std::string_view bytes, PlainStream stream) {
  draw();
  const auto& out = stream == PlainStream::kOutput ? io_.output : io_.failureOutput;
  if (out) out(bytes);
}

void TerminalConsole::writeProgress(std::string_view text) {
  screen_.write(text);
  // A figure rewritten for every record would cost one write per record;
  // the model keeps every value, and the next draw shows the latest.
  const std::int64_t time = now();
  if (time - lastProgressDraw_ < kProgressIntervalMs) {
    return;
  }
  lastProgressDraw_ = time;
  draw();
}

void TerminalConsole::drawRow(int row, std::string& out, int& foreground, int& background) {
  int next = 0;  // where the terminal's cursor stands after the last cell drawn; 0 unknown
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (!screen_.touched(column, row)) continue;
    const Cell& cell = screen_.cell(column, row);
    const auto at = static_cast<size_t>((row - 1) * kScreenColumns + column - 1);
    if (known_[at] && cell == shown_[at]) continue;
    if (column != next) out += formatText("\x1b[%d;%dH", row, column);
    if (cell.foreground != foreground || cell.background != background) {
      foreground = cell.foreground;
      background = cell.background;
      out += formatText("\x1b[0;%d;%dm", 30 + ansiColour(foreground), 40 + ansiColour(background));
    }
    out += glyphForTerminal(static_cast<unsigned char>(cell.glyph), io_.utf8);
    shown_[at] = cell;
    known_[at] = true;
    next = column + 1;
  }
}

void TerminalConsole::draw() {
  // Every draw ends in the terminal's own colours, so its first cell sets
  // the colours whatever they are.
  int foreground = -1;
  int background = -1;
  std::string out;
  if (screenCleared_) {
    foreground = clearedTo_.foreground;
    background = clearedTo_.background;
    out += formatText("\x1b[0;%d;%dm\x1b[2J", 30 + ansiColour(foreground),
                      40 + ansiColour(background));
    shown_.fill(clearedTo_);
    known_.fill(true);
    screenCleared_ = false;
  }
  for (int row = 1; row <= kScreenRows; ++row) drawRow(row, out, foreground, background);
  screen_.clearTouched();
  for (; bellsDrawn_ < screen_.bells(); ++bellsDrawn_) out += '\a';
  const int cursor = screen_.cursorRow() * 100 + screen_.cursorColumn();
  if (out.empty() && cursor == cursorDrawn_) return;
  cursorDrawn_ = cursor;
  out += formatText("\x1b[0m\x1b[%d;%dH", screen_.cursorRow(), screen_.cursorColumn());
  if (io_.output) io_.output(out);
}

Key TerminalConsole::nextKey() {
  draw();
  Key key = decodeKey(io_.nextByte);
  if (key.kind != Key::kCharacter || !io_.utf8) return key;
  const auto byte = static_cast<unsigned char>(key.character);
  if (byte < 0x80) return key;
  // A UTF-8 terminal sends a character beyond ASCII as several bytes:
  // store its code page 437 byte, or ignore it when there is none.
  const int translated = byte >= 0xC0 ? cp437FromUtf8(byte, io_.nextByte) : -1;
  if (translated < 0) return Key{Key::kIgnored, 0};
  return Key{Key::kCharacter, static_cast<char>(translated)};
}

std::string TerminalConsole::readLine(size_t maxLength) {
  lastAnswerCut_ = false;
  if (!io_.nextByte) {
    draw();
    std::string answer;
    if (linesEnded_ || !io_.nextLine || !io_.nextLine(answer)) {
      linesEnded_ = true;
      return {};
    }
    answer = answerFromLine(answer, maxLength, &lastAnswerCut_);
    write(answer);
    return answer;
  }
  if (aborted_) return {};
  if (!keysStarted_ && io_.startKeys) io_.startKeys();
  keysStarted_ = true;
  EditedLine edited = editLine(
      screen_, [this] { return nextKey(); }, maxLength);
  aborted_ = edited.aborted;
  draw();
  return std::move(edited.text);
}

}  // namespace kestrel
