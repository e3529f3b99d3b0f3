#include "board/failure_rows.h"

#include <gtest/gtest.h>

#include "board/config_line.h"
#include "console/screen_model.h"

namespace kestrel {
namespace {

// The reason as a log line: program, configuration line and the path in
// quotes, so that a trailing blank shows.
TEST(FailureRows, OffATerminalTheReasonIsPlacedByProgramLineAndQuotedPath) {
  const Status status =
      Status::openFailure("CALLERS.LOG ", Direction::kInput, "No such file or directory")
          .fromLine(ConfigLine::kCallerLog);
  EXPECT_EQ(plainReasonLine("kestrel", status),
            "kestrel: line 2 (caller log) \"CALLERS.LOG \": No such file or directory");
  EXPECT_EQ(plainReasonLine("kesorder", Status::readFailure("t.dat", "Input/output error")),
            "kesorder: \"t.dat\": Input/output error");

  ScreenConsole console;
  console.setProgramName("kestrel");
  showFailure(console, status);
  EXPECT_EQ(console.screen().textAt(28, 8, 25), "No such file or directory");
  EXPECT_EQ(console.plainForm(8),
            "No such file or directory\n" + plainReasonLine("kestrel", status));

  // No reason, no reason line; an unnamed program's console keeps the
  // reason alone.
  ScreenConsole noReason;
  noReason.setProgramName("kestrel");
  showFailure(noReason, Status::openFailure("x", Direction::kOutput));
  EXPECT_EQ(noReason.plainForm(8), "");
  ScreenConsole unnamed;
  showFailure(unnamed, status);
  EXPECT_EQ(unnamed.plainForm(8), "");
}

}  // namespace
}  // namespace kestrel
