#include "console/plain_console.h"

#include "console/line_input.h"

namespace kestrel {
namespace {

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// Visible characters of text: the bell takes no column.
size_t visibleLength(std::string_view text) {
  size_t length = 0;
  for (char c : text) length += c != '\a';
  return length;
}

std::string withoutBells(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '\a') out += c;
  }
  return out;
}

constexpr int kFirstFailureRow = 6;
constexpr int kLastFailureRow = 8;

}  // namespace

PlainStream plainStreamOfRow(int row) {
  return row >= kFirstFailureRow && row <= kLastFailureRow ? PlainStream::kFailures
                                                           : PlainStream::kOutput;
}

PlainConsole::PlainConsole(LinePrinter printLine, std::function<bool(std::string&)> readAnswer,
                           StreamWriter writeStream, bool outputIsTerminal)
    : printLine_([this, print = std::move(printLine)](std::string_view line, PlainStream stream) {
        if (stream == PlainStream::kFailures) noteFailureLine(line);
        print(line, stream);
      }),
      readAnswer_(std::move(readAnswer)),
      writeStream_(std::move(writeStream)),
      outputIsTerminal_(outputIsTerminal) {
  screen_.setBlankingHook([this](int row) { printUpTo(row); });
}

void PlainConsole::write(std::string_view text) {
  if (wouldWrap(text)) {
    writeLongLine(text);
    return;
  }
  const int firstRow = screen_.cursorRow();
  screen_.write(text);
  for (int row = firstRow; row <= screen_.cursorRow(); ++row) {
    plainForm_[static_cast<size_t>(row)].clear();
    if (pendingSince_[static_cast<size_t>(row)] == 0) {
      pendingSince_[static_cast<size_t>(row)] = ++clock_;
    }
  }
}

bool PlainConsole::wouldWrap(std::string_view text) const {
  const int room = screen_.windowRight() - screen_.cursorColumn() + 1;
  // Most texts fit, bells and all: no need to look at their bytes.
  if (text.size() <= static_cast<size_t>(room)) return false;
  if (text.find_first_of("\r\n") != std::string_view::npos) return false;
  return visibleLength(text) > static_cast<size_t>(room);
}

// A message wider than the rest of its row (a long path in it) would wrap
// and, longer than the screen, scroll its own start away: it is printed
// whole as one line, after what was pending, with the text before it on
// its row. The screen model still takes it, with nothing left to print.
void PlainConsole::writeLongLine(std::string_view text) {
  const int row = screen_.cursorRow();
  const std::string before =
      screen_.textAt(1, row, static_cast<size_t>(screen_.cursorColumn() - 1));
  pendingSince_[static_cast<size_t>(row)] = 0;
  flush();
  const std::string line = trimmed(before + withoutBells(text));
  if (!line.empty()) printLine_(line, plainStreamOfRow(row));
  screen_.write(text);
}

void PlainConsole::printUpTo(int row) {
  const unsigned long limit = pendingSince_[static_cast<size_t>(row)];
  if (limit == 0) return;
  for (;;) {
    int next = 0;
    for (int r = 1; r <= kScreenRows; ++r) {
      const unsigned long since = pendingSince_[static_cast<size_t>(r)];
      if (since != 0 && since <= limit &&
          (next == 0 || since < pendingSince_[static_cast<size_t>(next)])) {
        next = r;
      }
    }
    if (next == 0) return;
    pendingSince_[static_cast<size_t>(next)] = 0;
    printRow(next);
  }
}

void PlainConsole::printRow(int row) {
  std::string& form = plainForm_[static_cast<size_t>(row)];
  if (form.empty()) {
    const std::string line = trimmed(screen_.rowText(row));
    if (!line.empty()) printLine_(line, plainStreamOfRow(row));
    return;
  }
  std::string_view lines = form;
  while (!lines.empty()) {
    const size_t end = lines.find('\n');
    printLine_(lines.substr(0, end), plainStreamOfRow(row));
    lines.remove_prefix(end == std::string_view::npos ? lines.size() : end + 1);
  }
  form.clear();
}

void PlainConsole::setPlainForm(int row, std::string_view lines) {
  if (row < 1 || row > kScreenRows) return;
  plainForm_[static_cast<size_t>(row)] = lines;
  if (pendingSince_[static_cast<size_t>(row)] == 0)
    pendingSince_[static_cast<size_t>(row)] = ++clock_;
}

void PlainConsole::flush() {
  for (;;) {
    int last = 0;
    for (int r = 1; r <= kScreenRows; ++r) {
      const unsigned long since = pendingSince_[static_cast<size_t>(r)];
      if (since != 0 && (last == 0 || since > pendingSince_[static_cast<size_t>(last)])) last = r;
    }
    if (last == 0) return;
    printUpTo(last);
  }
}

void PlainConsole::writeStream(std::string_view bytes, PlainStream stream) {
  flush();
  if (stream == PlainStream::kFailures) noteFailureLine(bytes);
  if (writeStream_) writeStream_(bytes, stream);
}

std::string PlainConsole::readLine(size_t maxLength) {
  flush();
  lastAnswerCut_ = false;
  std::string answer;
  if (!readAnswer_ || !readAnswer_(answer)) return {};
  return answerFromLine(answer, maxLength, &lastAnswerCut_);
}

}  // namespace kestrel
