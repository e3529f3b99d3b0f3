// What has to be undone when a signal ends the program: temporary files
// that would otherwise stay behind, and actions such as putting the
// terminal back into its usual mode.
//
// SIGINT, SIGTERM and SIGHUP are watched as soon as anything is added to
// the list; watchFatalSignal adds others (SIGQUIT, SIGUSR1, ...). When a
// watched signal arrives, every action still registered runs (the latest
// first), every path still registered is removed, and the signal then
// takes its default action, so the program ends as the signal meant it
// to. A signal that was ignored when the program started stays ignored.
//
// The handler does only what is safe in a signal handler: it calls the
// actions and unlink(2). An action must itself be async-signal-safe
// (write(2), tcsetattr(3) and the like; no allocation, no stdio).
//
// The list has room for kCleanupSlots entries. When it is full, add*
// returns kNoCleanup and the entry is simply not cleaned up by a signal.
#ifndef KESTREL_PLATFORM_FATAL_SIGNAL_H_
#define KESTREL_PLATFORM_FATAL_SIGNAL_H_

#include <string>

namespace kestrel {

using CleanupHandle = int;
constexpr CleanupHandle kNoCleanup = -1;
constexpr int kCleanupSlots = 32;

// Removes path if a watched signal ends the program. The path is stored
// as given (a relative path is taken from the current directory of that
// moment). Paths longer than the system's limit are not stored.
CleanupHandle addCleanupPath(const std::string& path);

// Runs action if a watched signal ends the program.
using CleanupAction = void (*)();
CleanupHandle addCleanupAction(CleanupAction action);

// Takes an entry off the list (the file was renamed or removed, the
// terminal restored). kNoCleanup is accepted and does nothing.
void removeCleanup(CleanupHandle handle);

// Watches one more signal that ends the program by default.
void watchFatalSignal(int signal);

// Holds the watched signals back for its lifetime, so that making a file
// and putting it on the list happen as one step: a signal that arrives
// in between waits, and then finds the file on the list. Nests.
class FatalSignalsHeld {
 public:
  FatalSignalsHeld();
  ~FatalSignalsHeld();
  FatalSignalsHeld(const FatalSignalsHeld&) = delete;
  FatalSignalsHeld& operator=(const FatalSignalsHeld&) = delete;
};

}  // namespace kestrel

#endif
