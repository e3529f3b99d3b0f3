// Starting a companion program of the suite and waiting for it.
#ifndef KESTREL_COMMON_PROCESS_H_
#define KESTREL_COMMON_PROCESS_H_

#include <string>

namespace kestrel {

// Where program is found: the directory of the running executable first,
// then each directory of PATH. Empty when it is in neither.
std::string findCompanion(const std::string& program);

// Runs program with the one argument, exactly as given (no shell sees it:
// blanks, quotes, ";" and "$(...)" reach the program unchanged), and waits
// for it. Returns false when it could not be found or started; its exit
// status is not looked at.
bool runCompanion(const std::string& program, const std::string& argument);

// Every program calls this first. A standard output that goes away (a
// closed pipe, as "kestrel ... | head -1") then fails its writes, which
// the program reports, instead of killing it in the middle of its work,
// perhaps between two steps of putting a file in place.
void ignoreBrokenPipe();

}  // namespace kestrel

#endif
