#include "console/line_input.h"

namespace kestrel {
namespace {

constexpr int kEscape = 0x1B;
constexpr int kInterrupt = 0x03;  // Ctrl-C
constexpr int kQuit = 0x1C;       // Ctrl-backslash

// Consumes the rest of an escape sequence whose introducer has been read:
// parameter bytes up to and including the final byte.
Key finishSequence(const std::function<int()>& nextByte, int introducer) {
  for (;;) {
    const int b = nextByte();
    if (b == kNoByteInTime) return Key{Key::kIgnored, 0};
    if (b < 0) return Key{Key::kEnd, 0};
    if (introducer == 'O' || (b >= 0x40 && b <= 0x7E)) {
      return Key{b == 'D' ? Key::kErase : Key::kIgnored, 0};
    }
  }
}

}  // namespace

Key decodeKey(const std::function<int()>& nextByte) {
  const int b = nextByte();
  if (b < 0) return Key{Key::kEnd, 0};
  if (b == '\r' || b == '\n') return Key{Key::kEnter, 0};
  if (b == 0x7F || b == 0x08) return Key{Key::kErase, 0};
  if (b == kEscape) {
    const int introducer = nextByte();
    if (introducer == kNoByteInTime) return Key{Key::kIgnored, 0};
    if (introducer < 0) return Key{Key::kEnd, 0};
    if (introducer == '[' || introducer == 'O') return finishSequence(nextByte, introducer);
    return Key{Key::kIgnored, 0};  // ESC and one more byte (Alt and a key)
  }
  if (b == kInterrupt || b == kQuit) return Key{Key::kAbort, 0};
  if (b < 0x20) return Key{Key::kIgnored, 0};
  return Key{Key::kCharacter, static_cast<char>(b)};
}

EditedLine editLine(ScreenModel& screen, const std::function<Key()>& nextKey, size_t maxLength) {
  std::string answer;
  for (;;) {
    const Key key = nextKey();
    switch (key.kind) {
      case Key::kEnd:
      case Key::kEnter:
        return EditedLine{answer, false};
      case Key::kAbort:
        return EditedLine{answer, true};
      case Key::kCharacter:
        if (answer.size() < maxLength) {
          answer += key.character;
          screen.write(std::string_view(&key.character, 1));
        } else {
          screen.write("\a");
        }
        break;
      case Key::kErase:
        if (!answer.empty()) {
          answer.pop_back();
          const int column = screen.cursorColumn() - screen.windowLeft();
          const int row = screen.cursorRow() - screen.windowTop() + 1;
          screen.moveTo(column, row);
          screen.write(" ");
          screen.moveTo(column, row);
        }
        break;
      case Key::kIgnored:
        break;
    }
  }
}

std::string answerFromLine(std::string_view line, size_t maxLength, bool* cut) {
  size_t next = 0;
  const auto nextByte = [&]() -> int {
    return next < line.size() ? static_cast<unsigned char>(line[next++]) : -1;
  };
  std::string answer;
  bool leftOut = false;
  for (;;) {
    const Key key = decodeKey(nextByte);
    if (key.kind == Key::kEnd) break;
    if (key.kind == Key::kCharacter) {
      if (answer.size() < maxLength) {
        answer += key.character;
      } else {
        leftOut = true;
      }
    }
    if (key.kind == Key::kErase && !answer.empty()) answer.pop_back();
  }
  if (cut != nullptr) *cut = leftOut;
  return answer;
}

}  // namespace kestrel
