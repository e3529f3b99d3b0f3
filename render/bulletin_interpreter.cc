/*
 * Walks a bulletin byte by byte and turns it into glyphs, cursor moves and colour changes on a
 * BulletinScreen. layBulletin first cuts the text at its end mark, then findShownPart makes a dry
 * run into a sink that drops its rows, to learn where drawing starts and in which colours. A
 * second Interpreter with a fresh screen draws from there. Both runs go through step, so they read
 * every sequence alike.
 */
#include "render/bulletin_interpreter.h"

#include "render/bulletin_screen.h"
#include "render/escape_sequence.h"
#include "render/graphic_rendition.h"

namespace kestrel {
namespace {

constexpr char kEscape = 0x1B;
constexpr char kFormFeed = 0x0C;
constexpr char kEndOfFile = 0x1A;

class Interpreter {
 public:
  Interpreter(BulletinScreen& screen, const GraphicRendition& colours)
      : screen_(screen), colours_(colours) {}

  // How many bytes from bytes[at] one step took. A form feed does
  // nothing here: where it empties the screen is layBulletin's business.
  size_t step(std::string_view bytes, size_t at) {
    const char byte = bytes[at];
    if (byte == kEscape) return escape(readEscapeSequence(bytes, at));
    if (byte == '\r') {
      screen_.carriageReturn();
    } else if (byte == '\n') {
      screen_.newLine();
    } else if (!isControl(static_cast<unsigned char>(byte))) {
      screen_.put(byte, colours_.foreground(), colours_.background());
    }
    return 1;
  }

  const GraphicRendition& colours() const { return colours_; }

 private:
  // Takes an unsigned byte: where char is signed, glyphs from 0x80 up would be negative and pass
  // for control bytes.
  static bool isControl(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

  size_t escape(const EscapeSequence& sequence) {
    // Only a plain control sequence has parameters, at least one, so control may call front().
    if (sequence.plainControl) control(sequence.finalByte, sequence.parameters);
    return sequence.length;
  }

  void control(char finalByte, const std::vector<int>& parameters) {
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

class NoRows : public RowSink {
 public:
  void row(const ScreenRow&) override {}
};

// Where the screen that stays begins: just after the last form feed that
// the bulletin reaches, in the colours set at that point.
struct ShownPart {
  size_t start = 0;
  GraphicRendition colours;
};

size_t endOf(std::string_view bulletin) {
  const size_t end = bulletin.find(kEndOfFile);
  return end == std::string_view::npos ? bulletin.size() : end;
}

// A search for the last form feed would give the start but not the colours, which depend on every
// sequence before it.
ShownPart findShownPart(std::string_view bulletin) {
  ShownPart shown;
  if (bulletin.find(kFormFeed) == std::string_view::npos) return shown;
  NoRows nowhere;
  BulletinScreen screen(nowhere);
  Interpreter interpreter(screen, shown.colours);
  for (size_t at = 0; at < bulletin.size();) {
    const bool formFeed = bulletin[at] == kFormFeed;
    at += interpreter.step(bulletin, at);
    if (formFeed) shown = ShownPart{at, interpreter.colours()};
  }
  return shown;
}

}  // namespace

void layBulletin(std::string_view bulletin, RowSink& sink) {
  bulletin = bulletin.substr(0, endOf(bulletin));
  const ShownPart shown = findShownPart(bulletin);
  BulletinScreen screen(sink);
  Interpreter interpreter(screen, shown.colours);
  for (size_t at = shown.start; at < bulletin.size();) at += interpreter.step(bulletin, at);
  // Hands on a last row that no line end closed.
  screen.finish();
}

}  // namespace kestrel
