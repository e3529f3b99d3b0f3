// Running one of the suite's programs on a pseudo-terminal, as a system
// operator at a terminal would, and reading its screen back: the child
// process runner (child_process.h) on a terminal, and the replay.
//
//   TempDir dir;
//   TerminalRun run = runOnTerminal({programPath("kessetup"), "my.cfg"},
//                                   dir.path(), "\r\r\r");
//   EXPECT_EQ(run.exitCode, 0);
//   EXPECT_EQ(run.screen.textAt(29, 1, 22), "Orv Software Presents!");
//   EXPECT_EQ(run.screen.cell(29, 1).foreground, kLightRed);
//
// The program sees a terminal of 80 columns and 25 rows on its standard
// input, output and error, TERM=xterm and LC_ALL=C.UTF-8 (so the terminal
// console is chosen and draws UTF-8), KESTREL_CONSOLE unset, then the
// environment additions given. Its output is replayed by TerminalReplay
// (terminal_replay.h) into a ScreenModel.
#ifndef KESTREL_TESTING_PTY_RUNNER_H_
#define KESTREL_TESTING_PTY_RUNNER_H_

#include <string>
#include <vector>

#include "console/screen_model.h"
#include "testing/child_process.h"

namespace kestrel::testing {

struct TerminalRun {
  int exitCode = -1;      // -1 when the program did not exit normally
  int signal = 0;         // the signal that ended it, 0 when it exited
  bool timedOut = false;  // killed after kTerminalRunTimeoutSeconds
  // The terminal was back in its ordinary mode (line editing, echo and
  // signal keys on) when the program had ended.
  bool modeRestored = false;
  ScreenModel screen;        // the replayed screen, cursor included
  std::string output;        // every byte the program wrote
  int unknownSequences = 0;  // what the replay did not understand
};

constexpr int kTerminalRunTimeoutSeconds = 30;

// Runs argv (argv[0] a path) in directory on a pseudo-terminal and types
// keys: one byte per key, an escape sequence ("\x1b[D", "\x1b[A") or a
// UTF-8 character as one key. The keys are typed only once the program
// has put the terminal in raw mode, one at a time with a short pause, as
// a person would; keys left when the program ends are never typed. The
// terminal's interrupt key (Ctrl-C, "\x03") sends SIGINT as usual, unless
// the program's raw mode turned signal keys off. environment holds
// additions of the form "NAME=value". A signalAfterKeys other than 0 is
// sent to the program once every key is typed and it is in raw mode, as
// another program of the system would send it.
TerminalRun runOnTerminal(const std::vector<std::string>& argv, const std::string& directory,
                          const std::string& keys = "",
                          const std::vector<std::string>& environment = {},
                          int signalAfterKeys = 0);

}  // namespace kestrel::testing

#endif
