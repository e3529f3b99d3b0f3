// A laid-out bulletin screen turned into text for standard output, row
// by row as the rows come.
#ifndef KESTREL_RENDER_SCREEN_TEXT_H_
#define KESTREL_RENDER_SCREEN_TEXT_H_

#include <string>

#include "render/row_sink.h"

namespace kestrel {

// Every row as UTF-8 glyphs with its trailing blanks trimmed, each ending
// with "\n"; no escape sequences. For a pipe, a file or a pager.
class PlainScreenText : public RowSink {
 public:
  explicit PlainScreenText(TextOut out) : out_(std::move(out)) {}
  void row(const ScreenRow& cells) override;

 private:
  TextOut out_;
  std::string text_;
};

// Every row in UTF-8 with its colours as ANSI SGR sequences, for a
// terminal. Each row ends with a reset ("ESC [ 0 m") before its "\n", so
// no colour runs on into the next row or the shell's prompt. Trailing
// cells that are blanks on black are left out; a coloured background is
// drawn to its last cell.
class TerminalScreenText : public RowSink {
 public:
  explicit TerminalScreenText(TextOut out) : out_(std::move(out)) {}
  void row(const ScreenRow& cells) override;

 private:
  TextOut out_;
  std::string text_;
};

}  // namespace kestrel

#endif
