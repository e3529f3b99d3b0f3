// Where kesview's standard output goes: a terminal or something else.
#ifndef KESTREL_KESVIEW_OUTPUT_TARGET_H_
#define KESTREL_KESVIEW_OUTPUT_TARGET_H_

namespace kestrel {

// True when standard output is a terminal (and TERM is not "dumb").
// KESTREL_CONSOLE set to "terminal" or "plain" forces the answer, as it
// forces the console of every program of the suite.
bool standardOutputIsTerminal();

}  // namespace kestrel

#endif
