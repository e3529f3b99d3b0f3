// The console of this process on a POSIX system: a terminal drawn with
// ANSI sequences, or plain lines on standard output and standard error,
// and how the program's use of it ends.
#ifndef KESTREL_PLATFORM_TERMINAL_H_
#define KESTREL_PLATFORM_TERMINAL_H_

#include <memory>
#include <string_view>

#include "console/console.h"

namespace kestrel {

// The console for this process: the terminal when standard output is one
// (and TERM is not "dumb"), the plain console otherwise. KESTREL_CONSOLE
// set to "terminal" or "plain" forces the choice.
std::unique_ptr<Console> makeConsole();
// The console for a program that draws no screen and writes its own
// bytes (writeStream) to standard output and standard error: a plain
// console whatever standard output is, which asks the system whether
// standard output is a terminal.
std::unique_ptr<Console> makeStreamConsole();

// Prints one line of code page 437 text as the plain console does: in
// UTF-8 unless the locale's character set is code page 437, with a line
// end, on the stream's file.
void printPlainLine(std::string_view line, PlainStream stream);

// Ends the use of the console that makeConsole() gave: draws what is
// pending, puts the terminal back, and checks that everything printed
// reached standard output. When it did not (a full disk behind a
// redirection, a closed pipe), a line on standard error says so and an
// exitCode of 0 becomes 1: a program must not report success for output
// that was lost. Then prints what the program kept for after the screen
// (Console::keepForAfterScreen) on standard error. Returns the exit code
// to end with.
int finishConsole(std::unique_ptr<Console> console, int exitCode);

}  // namespace kestrel

#endif
