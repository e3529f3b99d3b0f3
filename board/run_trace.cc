/*
 * Writes the two dated lines around a run. traceStart and traceEnd compose an event, writeLine
 * stamps it with the current time, and traceLine formats it without touching clock or streams.
 * Processes share state through the environment: runIsTraced reads the variable that traceStart
 * sets, so it has to be asked before traceStart.
 */
#include "board/run_trace.h"

#include <cstdio>
#include <cstdlib>

#include "platform/file_probe.h"
#include "platform/process.h"
#include "platform/standard_output.h"

namespace kestrel {
namespace {

void writeLine(std::string_view program, const std::string& event) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime gives null for a time it cannot convert; the zeroed tm then stays, and the line is
  // still written.
  if (const std::tm* converted = std::localtime(&now)) local = *converted;
  const std::string line = traceLine(local, program, event);
  // Output buffered so far goes out first, so it precedes this line where both streams share one
  // log.
  std::fflush(stdout);
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

std::string traceLine(const std::tm& localTime, std::string_view program, std::string_view event) {
  char stamp[64];
  // On 0 the buffer's contents are unspecified, so it is made an empty string before use.
  if (std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S%z", &localTime) == 0) stamp[0] = '\0';
  return std::string(stamp) + " " + std::string(program) + ": " + std::string(event) + "\n";
}

std::string startEvent(std::string_view directory) { return "start in " + std::string(directory); }

std::string endEvent(std::string_view directory, int exitCode, std::string_view reason) {
  std::string event = "end in " + std::string(directory) + ", exit " + std::to_string(exitCode);
  if (exitCode != 0 && !reason.empty()) event += ": " + std::string(reason);
  return event;
}

bool runIsTraced() {
  const char* traced = std::getenv(kTraceVariable);
  // Only exactly "off" switches the trace off.
  if (traced != nullptr && std::string_view(traced) == "off") return false;
  const char* by = std::getenv(kTracedByVariable);
  return by == nullptr || *by == '\0';
}

bool runIsTracedOffTerminal() { return !standardOutputIsTerminal() && runIsTraced(); }

std::string firstLineOf(std::string_view text) {
  // Without a line end, find gives npos and substr keeps the whole text.
  return std::string(text.substr(0, text.find('\n')));
}

void traceStart(std::string_view program) {
  writeLine(program, startEvent(absolutePath("")));
  setEnvironmentVariable(kTracedByVariable, std::string(program));
}

void traceEnd(std::string_view program, int exitCode, std::string_view reason) {
  writeLine(program, endEvent(absolutePath(""), exitCode, reason));
}

}  // namespace kestrel
