// Standard output as every program uses it: whether it is a terminal to
// draw on, and how a run ends when what it printed there was lost.
#ifndef KESTREL_PLATFORM_STANDARD_OUTPUT_H_
#define KESTREL_PLATFORM_STANDARD_OUTPUT_H_

namespace kestrel {

// True when standard output is a terminal and TERM is not "dumb".
// KESTREL_CONSOLE set to "terminal" or "plain" forces the answer.
bool standardOutputIsTerminal();

// Ends the use of standard output: flushes it and checks that everything
// printed reached it. When it did not (writeFailed: an earlier write was
// refused; or the flush fails: a full disk behind a redirection, a closed
// pipe), one line on standard error says so and an exitCode of 0 becomes
// 1: a program must not report success for output that was lost. Returns
// the exit code to end with.
int finishStandardOutput(int exitCode, bool writeFailed = false);

}  // namespace kestrel

#endif
