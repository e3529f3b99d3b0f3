// kesrecnt: the last ten callers bulletin, from the host's user file.
//
// Takes the configuration file's path as its one argument (further ones
// are ignored) and uses lines 1 (the BBS name), 14 (the user file), 15
// and 16 (the ANSI and plain bulletins, each switched off by "NONE" in
// capitals). Writes "kesrecnt.log" in the current directory and the
// bulletins that are on.
#ifndef KESTREL_KESRECNT_KESRECNT_H_
#define KESTREL_KESRECNT_KESRECNT_H_

namespace kestrel {

class Console;

// Runs kesrecnt on the process's console. Returns the exit code.
int runKesrecnt(int argc, char** argv);
// The same on a given console (tests).
int runKesrecnt(int argc, char** argv, Console& console);

}  // namespace kestrel

#endif
