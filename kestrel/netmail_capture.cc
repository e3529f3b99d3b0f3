#include "kestrel/netmail_capture.h"

namespace kestrel {
namespace {

// Where the date of a run-start line begins: the blank that ends "-> Begun"
// when the line starts with the marker, whatever stands there otherwise.
constexpr size_t kRunDateIndex = 8;

bool holds(std::string_view line, std::string_view text) {
  return line.find(text) != std::string_view::npos;
}

// The line as the bulletin sees it: up to its end of line, and up to a zero
// byte, after which nothing of the line can be printed.
std::string_view lineText(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  return line.substr(0, line.find('\0'));
}

// Keeps line in field when it holds text; true when it does.
bool keepIf(std::string_view line, std::string_view text, std::string& field) {
  if (!holds(line, text)) return false;
  field.assign(line);
  return true;
}

}  // namespace

void captureNetMailLine(NetMailCapture& capture, std::string_view line) {
  line = lineText(line);
  keepIf(line, "-> Begun ", capture.runStartLine);
  keepIf(line, " Total Messages Sent", capture.totalSentLine);
  bool statistics = holds(line, "Messages Processed");
  statistics |= keepIf(line, "Messages Imported", capture.importedLine);
  statistics |= keepIf(line, "Messages rejected", capture.rejectedLine);
  statistics |= keepIf(line, "Messages routed elsewhere", capture.routedLine);
  statistics |= keepIf(line, "Messages passed on", capture.passedOnLine);
  if (!statistics) return;
  const std::string& start = capture.runStartLine;
  if (start.size() > kRunDateIndex) {
    capture.lastRunDate.assign(start, kRunDateIndex);
  } else {
    capture.lastRunDate.clear();
  }
  capture.lastRunTotal = capture.totalSentLine;
}

NetMailFigures shownFigures(const NetMailCapture& capture) {
  return {capture.lastRunDate,  capture.importedLine, capture.routedLine,
          capture.rejectedLine, capture.passedOnLine, capture.lastRunTotal};
}

}  // namespace kestrel
