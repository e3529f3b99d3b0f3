/*
 * Turns a failed Status into what the console shows: showMessage picks the message by the status's
 * kind, then showFailure adds the reason and, for a named program, a plain form of row 8 that ends
 * with plainReasonLine's text.
 */
#include "board/failure_rows.h"

#include <string>

#include "board/config_line.h"
#include "board/state_files.h"
#include "console/open_failure.h"

namespace kestrel {
namespace {

void showMessage(Console& console, const Status& status) {
  switch (status.kind()) {
    case Status::Kind::kOk:
      return;
    case Status::Kind::kReadFailure:
      return showReadFailure(console, status.path());
    case Status::Kind::kWriteFailure:
      return showWriteFailure(console, status.path());
    case Status::Kind::kLockFailure:
      return showStopMessage(console, kRunLockMessage);
    case Status::Kind::kBoardFault:
      return showStopMessage(console, status.reason());
    case Status::Kind::kOpenFailure:
    case Status::Kind::kCollision:
      return showOpenFailure(console, status.path(), status.direction());
  }
}

}  // namespace

// Each optional part brings its own separator, so a missing one leaves no gap: with no
// configuration line the result is like kesorder: "t.dat": Input/output error. An empty reason is
// not caught here and would leave the line ending in a colon and a blank; showFailure returns
// before that can happen.
std::string plainReasonLine(std::string_view program, const Status& status) {
  std::string line;
  if (!program.empty()) line += std::string(program) + ": ";
  if (const auto configLine = status.line()) {
    line += "line " + std::to_string(lineNumber(*configLine)) + " (" +
            std::string(configLineLabel(*configLine)) + ") ";
  }
  return line + "\"" + status.path() + "\": " + status.reason();
}

void showFailure(Console& console, const Status& status) {
  // The message comes first because it is due even when the status has no reason; the test below
  // ends only the reason's part.
  showMessage(console, status);
  // A board's fault is its one line.
  if (status.reason().empty() || status.is(Status::Kind::kBoardFault)) return;
  showFailureReason(console, status.reason());
  if (console.programName().empty()) return;
  // The reason's own line stays as it is; the line that places it comes
  // after it.
  console.setPlainForm(8, status.reason() + "\n" + plainReasonLine(console.programName(), status));
}

}  // namespace kestrel
