// kesorder's messages as its run writes them: at the cursor on a
// terminal, as lines of standard error off one.
#include "kesorder/kesorder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "console/screen_model.h"
#include "platform/files.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::TempDir;

TEST(KesorderRun, MessagesStandAtTheCursorOnATerminalAndAreLinesOffOne) {
  TempDir dir;
  const std::string missing = dir.file("kestally.dat");
  const std::string message =
      "Unable to access file " + missing + "........terminating\n" + systemErrorText(ENOENT) + "\n";

  ScreenConsole terminal;
  terminal.setOutputIsTerminal(true);
  EXPECT_EQ(runKesorder({missing}, terminal), 1);
  EXPECT_EQ(terminal.streamOutput(), message);
  EXPECT_EQ(terminal.streamFailures(), "");

  // Off one the reason is followed by the line that places it.
  ScreenConsole plain;
  EXPECT_EQ(runKesorder({missing}, plain), 1);
  EXPECT_EQ(plain.streamOutput(), "");
  EXPECT_EQ(plain.streamFailures(),
            message + "kesorder: \"" + missing + "\": " + systemErrorText(ENOENT) + "\n");

  // Off a terminal a wrong command line says where help is, and what is
  // missing when nothing is named; on one the usage stands alone.
  ScreenConsole usage;
  EXPECT_EQ(runKesorder({"a", "b"}, usage), 1);
  EXPECT_EQ(usage.streamFailures(), "Usage: kesorder TALLYFILE\nTry 'kesorder --help'\n");
  ScreenConsole none;
  EXPECT_EQ(runKesorder({}, none), 1);
  EXPECT_EQ(none.streamFailures(),
            "Usage: kesorder TALLYFILE\nkesorder: no tally file named\nTry 'kesorder --help'\n");
  ScreenConsole onTerminal;
  onTerminal.setOutputIsTerminal(true);
  EXPECT_EQ(runKesorder({}, onTerminal), 1);
  EXPECT_EQ(onTerminal.streamOutput(), "Usage: kesorder TALLYFILE\n");
}

}  // namespace
}  // namespace kestrel
