/*
 * Turns text drawn on a screen into plain lines, printed in the order in which their rows were
 * first written. write draws on screen_ and stamps the rows it touched from clock_, where a stamp
 * of 0 means nothing is pending; printUpTo prints rows and resets their stamps. readLine flushes
 * first, so that a prompt is out before its answer is read.
 */
#include "common/plain_console.h"

namespace kestrel {
namespace {

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

PlainConsole::PlainConsole(std::function<void(std::string_view)> printLine,
                           std::function<bool(std::string&)> readAnswer)
    : printLine_(std::move(printLine)), readAnswer_(std::move(readAnswer)) {
  screen_.setBlankingHook([this](int row) { printUpTo(row); });
}

void PlainConsole::write(std::string_view text) {
  const int firstRow = screen_.cursorRow();
  screen_.write(text);
  for (int row = firstRow; row <= screen_.cursorRow(); ++row) {
    // A row already pending keeps its older stamp, so more text on it does not move it back in the
    // order.
    if (pendingSince_[static_cast<size_t>(row)] == 0) {
      pendingSince_[static_cast<size_t>(row)] = ++clock_;
    }
  }
}

// With rows 7, 3 and 5 stamped 1, 2 and 3, printUpTo(3) prints row 7, then row 3, and leaves row
// 5.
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
    const std::string line = trimmed(screen_.rowText(next));
    if (!line.empty()) printLine_(line);
  }
}

void PlainConsole::flush() {
  for (;;) {
    // The newest stamp as the limit covers every pending row, so the next round finds none and
    // returns.
    int last = 0;
    for (int r = 1; r <= kScreenRows; ++r) {
      const unsigned long since = pendingSince_[static_cast<size_t>(r)];
      if (since != 0 && (last == 0 || since > pendingSince_[static_cast<size_t>(last)])) last = r;
    }
    if (last == 0) return;
    printUpTo(last);
  }
}

std::string PlainConsole::readLine(size_t maxLength) {
  flush();
  std::string answer;
  if (!readAnswer_ || !readAnswer_(answer)) return {};
  if (answer.size() > maxLength) answer.resize(maxLength);
  return answer;
}

}  // namespace kestrel
