// The open-failure message of kestrel, kesrecnt and kesfresh: the path
// that could not be opened and its direction, centred on row 7. Each
// program then runs its own shutdown and ends with exit code 1.
#ifndef KESTREL_CONSOLE_OPEN_FAILURE_H_
#define KESTREL_CONSOLE_OPEN_FAILURE_H_

#include <string>
#include <string_view>

#include "console/console.h"

namespace kestrel {

enum class Direction { kInput, kOutput };

// The column at which the message starts: 40 - (path + word + 41) / 2 in
// unsigned arithmetic, and 1 where that falls below 1.
int openFailureColumn(std::string_view path, Direction direction);

// Clears row 7 and writes "\aError Opening <path> file for <Input|Output>
// ...... Aborting!\a" there, in the current text colour. The path is shown
// as the configuration (or command line) gave it.
void showOpenFailure(Console& console, std::string_view path, Direction direction);

// A file that was opened but could not be written in full (disk full, a
// file size limit, an I/O error): "\aError Writing <path> file for Output
// ...... Incomplete!\a", centred on row 7 like the open failure. The
// program goes on with its other files and ends with exit code 1.
void showWriteFailure(Console& console, std::string_view path);

// Any other message that stops a program: text between bells, centred on
// row 7 by the open failure's rule.
void showStopMessage(Console& console, std::string_view text);

// An input that was opened but failed while it was read (an I/O error):
// what was read is not the whole file, so the program stops as it does
// for an open failure, with nothing it keeps between runs changed.
std::string readFailureText(std::string_view path);
// readFailureText between bells, centred on row 7 like the open failure.
void showReadFailure(Console& console, std::string_view path);

// The line under an open, read or write failure that says why: reason
// centred on row 8 (off a terminal, the line after the message). Nothing
// when reason is empty.
void showFailureReason(Console& console, std::string_view reason);

}  // namespace kestrel

#endif
