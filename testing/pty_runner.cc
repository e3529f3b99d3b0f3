/*
 * Runs a program on a pseudo-terminal through runChild, then replays the bytes it wrote to get the
 * screen it left. The environment built for the child also decides how the replay reads those
 * bytes, as UTF-8 or as code page 437, so both sides follow the same locale settings.
 */
#include "testing/pty_runner.h"

#include <cstdlib>

#include "testing/child_process.h"
#include "testing/terminal_replay.h"
#include "text/screen_charset.h"

namespace kestrel::testing {
namespace {

// The locale variable the child sees: the last assignment of the run,
// else ours.
std::string localeValue(const std::vector<std::string>& environment, const std::string& name) {
  std::string value;
  bool set = false;
  for (const auto& assignment : environment) {
    // The test needs the match at position 0, with the equals sign included, so that LANG does not
    // match LANGUAGE=en.
    if (assignment.rfind(name + "=", 0) != 0) continue;
    value = assignment.substr(name.size() + 1);
    set = true;
  }
  // A variable set to nothing still counts as set, and our own value is not used for it.
  if (set) return value;
  const char* ours = std::getenv(name.c_str());
  return ours == nullptr ? "" : ours;
}

}  // namespace

TerminalRun runOnTerminal(const std::vector<std::string>& argv, const std::string& directory,
                          const std::string& keys, const std::vector<std::string>& environment,
                          int signalAfterKeys) {
  // The defaults come first because localeValue takes the last assignment: a caller's "LC_ALL=C"
  // then overrides C.UTF-8 for the replay.
  std::vector<std::string> env = {"TERM=xterm", "LC_ALL=C.UTF-8"};
  env.insert(env.end(), environment.begin(), environment.end());
  const ChildResult child = runChild({.argv = argv,
                                      .directory = directory,
                                      .input = keys,
                                      .environment = env,
                                      .onTerminal = true,
                                      .signalAfterKeys = signalAfterKeys,
                                      .timeoutSeconds = kTerminalRunTimeoutSeconds});
  TerminalRun run;
  run.exitCode = child.exitCode;
  run.signal = child.signal;
  run.timedOut = child.timedOut;
  run.modeRestored = child.modeRestored;
  run.output = child.output;
  const std::string all = localeValue(env, "LC_ALL");
  const std::string type = localeValue(env, "LC_CTYPE");
  const std::string language = localeValue(env, "LANG");
  TerminalReplay replay(!localeIsCodePage437(all.c_str(), type.c_str(), language.c_str()));
  replay.feed(run.output);
  run.screen = replay.screen();
  run.unknownSequences = replay.unknownSequences();
  return run;
}

}  // namespace kestrel::testing
