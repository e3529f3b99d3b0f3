/*
 * Turns a CompanionEnd into one line of text, testing its fields in the order in which they gain
 * meaning: started, exited, then signal.
 */
#include "platform/process.h"

namespace kestrel {

std::string companionFailureLine(const std::string& program, const CompanionEnd& end) {
  if (end.succeeded()) return {};
  if (!end.started) return program + " could not be started";
  if (end.exited) return program + " ended with exit code " + std::to_string(end.exitCode);
  if (end.signal != 0) return program + " was ended by signal " + std::to_string(end.signal);
  return program + " ended abnormally";
}

}  // namespace kestrel
