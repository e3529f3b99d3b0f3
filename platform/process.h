// Starting a companion program of the suite and waiting for it.
#ifndef KESTREL_PLATFORM_PROCESS_H_
#define KESTREL_PLATFORM_PROCESS_H_

#include <string>

namespace kestrel {

// Where program is found: the directory of the running executable first,
// then each directory of PATH. Empty when it is in neither.
std::string findCompanion(const std::string& program);

// How a companion's run ended.
struct CompanionEnd {
  bool started = false;  // false: not found, or it could not be started
  bool exited = false;   // true: it ended by itself with exitCode
  int exitCode = 0;
  int signal = 0;  // the signal that ended it, when it did not exit

  bool succeeded() const { return started && exited && exitCode == 0; }
};

// Runs program with the one argument, exactly as given (no shell sees it:
// blanks, quotes, ";" and "$(...)" reach the program unchanged), and waits
// for it.
CompanionEnd runCompanion(const std::string& program, const std::string& argument);

// One line that names program and how it failed: "kesfresh ended with exit
// code 1", "kesrecnt could not be started", "kesrecnt was ended by signal 9".
// Empty for a companion that succeeded.
std::string companionFailureLine(const std::string& program, const CompanionEnd& end);

// Every program calls this first. A standard output that goes away (a
// closed pipe, as "kestrel ... | head -1") then fails its writes, which
// the program reports, instead of killing it in the middle of its work,
// perhaps between two steps of putting a file in place.
void ignoreBrokenPipe();

// Sets an environment variable of this process, for the programs it
// starts.
void setEnvironmentVariable(const char* name, const std::string& value);

}  // namespace kestrel

#endif
