/*
 * Turns a bulletin's bytes into a laid-out screen. The loop in layBulletin passes its position to
 * the interpreter; a step acts on one byte or one escape sequence and returns how many bytes it
 * used, which moves the loop on. Colour changes stay in the interpreter and reach the screen only
 * with glyphs put later.
 */
#include "kesview/bulletin_interpreter.h"

#include "kesview/escape_sequence.h"
#include "kesview/graphic_rendition.h"

namespace kestrel {
namespace {

constexpr char kEscape = 0x1B;
constexpr char kFormFeed = 0x0C;
constexpr char kEndOfFile = 0x1A;

class Interpreter {
 public:
  explicit Interpreter(BulletinScreen& screen) : screen_(screen) {}

  // How many bytes from bytes[at] one step took.
  size_t step(std::string_view bytes, size_t at) {
    const char byte = bytes[at];
    if (byte == kEscape) return escape(readEscapeSequence(bytes, at));
    if (byte == '\r') {
      screen_.carriageReturn();
    } else if (byte == '\n') {
      screen_.newLine();
    } else if (byte == kFormFeed) {
      screen_.clear();
    } else if (!isControl(static_cast<unsigned char>(byte))) {
      screen_.put(byte, colours_.foreground(), colours_.background());
    }
    // Control bytes not handled above use up their byte and leave the screen as it was.
    return 1;
  }

 private:
  static bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

  size_t escape(const EscapeSequence& sequence) {
    if (sequence.plainControl) control(sequence.finalByte, sequence.parameters);
    return sequence.length;
  }

  void control(char finalByte, const std::vector<int>& parameters) {
    // A count of 0 moves one column. front() needs a list that is not empty.
    const int count = parameters.front() == 0 ? 1 : parameters.front();
    if (finalByte == 'C') {
      screen_.forward(count);
    } else if (finalByte == 'D') {
      screen_.back(count);
    } else if (finalByte == 'm') {
      colours_.apply(parameters);
    }
  }

  BulletinScreen& screen_;
  GraphicRendition colours_;
};

}  // namespace

BulletinScreen layBulletin(std::string_view bulletin) {
  BulletinScreen screen;
  Interpreter interpreter(screen);
  // Nothing after the first 0x1A is drawn. The loop ends only if a step never returns 0.
  for (size_t at = 0; at < bulletin.size() && bulletin[at] != kEndOfFile;) {
    at += interpreter.step(bulletin, at);
  }
  return screen;
}

}  // namespace kestrel
