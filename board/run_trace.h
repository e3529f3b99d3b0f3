// The dated trace that each program run nightly leaves off a terminal,
// so that a log or the journal tells when every run started and how it
// ended: one line on standard error as the run starts, one as it ends,
// with its exit code and, when it failed, the first failure it printed.
//   2027-01-02T03:00:01+0100 kestrel: start in /srv/bbs
//   2027-01-02T03:00:09+0100 kestrel: end in /srv/bbs, exit 1: Error ...
// The time is the local clock's, in ISO 8601 with its offset; the
// directory is the current one, where the board's kept files are. A
// program started by a traced one (kestrel's companions) leaves none of
// its own: its starter's end line names what failed. KESTREL_TRACE=off
// leaves none at all.
#ifndef KESTREL_BOARD_RUN_TRACE_H_
#define KESTREL_BOARD_RUN_TRACE_H_

#include <ctime>
#include <string>
#include <string_view>

namespace kestrel {

// Set in the environment of what a traced run starts.
inline constexpr const char* kTracedByVariable = "KESTREL_TRACED_BY";
inline constexpr const char* kTraceVariable = "KESTREL_TRACE";

// One line of the trace, its line end included: the time, the program and
// event ("start in DIR", "end in DIR, exit N[: REASON]").
std::string traceLine(const std::tm& localTime, std::string_view program, std::string_view event);
std::string startEvent(std::string_view directory);
std::string endEvent(std::string_view directory, int exitCode, std::string_view reason);

// Whether this run leaves a trace: not started by a traced run, and not
// switched off.
bool runIsTraced();

// For a program that draws no screen (keshist, kesweb): runIsTraced and
// standard output no terminal.
bool runIsTracedOffTerminal();
// The first line of a program's failure text, for traceEnd.
std::string firstLineOf(std::string_view text);

// Writes the start line and marks the environment for the programs the
// run starts.
void traceStart(std::string_view program);
// Writes the end line (reason is left out for exit code 0).
void traceEnd(std::string_view program, int exitCode, std::string_view reason);

}  // namespace kestrel

#endif
