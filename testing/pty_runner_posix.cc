/*
 * Runs a program on a pseudo-terminal with plain POSIX calls, types keys at it and replays its
 * output into a screen. A single loop checks the deadline, types at most one key or sends the
 * signal, then reads a little output, so neither typing nor reading holds up the other for long.
 * It ends when the program's side of the terminal closes or time runs out. The child is then
 * reaped, the terminal mode checked and the output replayed.
 */
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>

#include "common/screen_charset.h"
#include "common/terminal_console.h"
#include "testing/pty_runner.h"
#include "testing/terminal_replay.h"

namespace kestrel::testing {
namespace {

constexpr auto kPauseBetweenKeys = std::chrono::milliseconds(3);

using Environment = std::map<std::string, std::string>;

// Additions replace the defaults of the same name, and a later addition replaces an earlier one.
// Text without "=" becomes a variable with an empty value.
Environment childEnvironment(const std::vector<std::string>& additions) {
  Environment env{{"TERM", "xterm"}, {"LC_ALL", "C.UTF-8"}};
  for (const auto& assignment : additions) {
    const size_t equals = assignment.find('=');
    env[assignment.substr(0, equals)] =
        equals == std::string::npos ? "" : assignment.substr(equals + 1);
  }
  return env;
}

// The locale variable the child sees: ours unless the run sets it.
const char* localeValue(const Environment& env, const char* name) {
  const auto found = env.find(name);
  // The pointer belongs to env or to the process environment, so it must not outlive env; it is
  // null when neither has the name.
  return found != env.end() ? found->second.c_str() : std::getenv(name);
}

[[noreturn]] void startChild(const std::vector<std::string>& argv, const std::string& directory,
                             const Environment& env) {
  if (::chdir(directory.c_str()) != 0) ::_exit(126);
  ::unsetenv("KESTREL_CONSOLE");
  for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(127);
}

bool inRawMode(int master) {
  struct termios mode {};
  // Asking the master side works because both sides of a pseudo-terminal share one set of modes.
  // Line editing being off is what counts as raw here; echo and signal keys are not looked at.
  return ::tcgetattr(master, &mode) == 0 && (mode.c_lflag & ICANON) == 0;
}

bool inOrdinaryMode(int master) {
  struct termios mode {};
  const tcflag_t wanted = ICANON | ECHO | ISIG;
  return ::tcgetattr(master, &mode) == 0 && (mode.c_lflag & wanted) == wanted;
}

// Reads what is there within timeoutMs. False once the program's side of
// the terminal is closed.
bool readOutput(int master, int timeoutMs, std::string& output) {
  struct pollfd ready {
    master, POLLIN, 0
  };
  // A timeout or an interrupted poll is not the end of the output, so the caller goes on and
  // checks its deadline again.
  if (::poll(&ready, 1, timeoutMs) <= 0) return true;
  char block[4096];
  const ssize_t got = ::read(master, block, sizeof block);
  if (got > 0) {
    output.append(block, static_cast<size_t>(got));
    return true;
  }
  // Linux reports EIO on the master once the program's side is closed, which gives false here like
  // an ordinary end of file.
  return got < 0 && errno == EINTR;
}

size_t escapeSequenceLength(const std::string& keys, size_t start) {
  if (start + 1 >= keys.size() || (keys[start + 1] != '[' && keys[start + 1] != 'O')) {
    // An escape at the very end is a key by itself; before any other character it forms a two-byte
    // key with it.
    return start + 1 < keys.size() ? 2 : 1;
  }
  if (keys[start + 1] == 'O') return std::min<size_t>(3, keys.size() - start);
  // The sequence runs to its first byte from 0x40 to 0x7E. In "\x1b[15~" the digits lie below that
  // range and "~" ends it, giving length 5.
  size_t end = start + 2;
  while (end < keys.size() && !(keys[end] >= 0x40 && keys[end] <= 0x7E)) ++end;
  // Without a final byte the rest of keys is taken as one key, and the minimum keeps the length
  // inside the string.
  return std::min(end + 1, keys.size()) - start;
}

size_t keyLength(const std::string& keys, size_t start) {
  const auto lead = static_cast<unsigned char>(keys[start]);
  if (lead == 0x1B) return escapeSequenceLength(keys, start);
  // ASCII, and a continuation byte without its lead byte, count as one-byte keys.
  if (lead < 0xC0) return 1;
  // Continuation bytes have 10 as their top two bits: in "\xc3\xa9" the second byte belongs to the
  // first, giving length 2.
  size_t end = start + 1;
  while (end < keys.size() && (static_cast<unsigned char>(keys[end]) & 0xC0) == 0x80) ++end;
  return end - start;
}

}  // namespace

std::vector<std::string> splitKeys(const std::string& keys) {
  std::vector<std::string> out;
  for (size_t at = 0; at < keys.size();) {
    // The length is at least 1, so the loop moves forward even on malformed input.
    const size_t length = keyLength(keys, at);
    out.push_back(keys.substr(at, length));
    at += length;
  }
  return out;
}

TerminalRun runOnTerminal(const std::vector<std::string>& argv, const std::string& directory,
                          const std::string& keys, const std::vector<std::string>& environment,
                          int signalAfterKeys) {
  const Environment env = childEnvironment(environment);
  struct winsize size {};
  size.ws_col = kScreenColumns;
  size.ws_row = kScreenRows;
  int master = -1;
  TerminalRun run;
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &size);
  // Without a child the result keeps its defaults: exit code -1 and an empty output.
  if (pid < 0) return run;
  if (pid == 0) startChild(argv, directory, env);

  const std::vector<std::string> typed = splitKeys(keys);
  size_t nextKey = 0;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(kTerminalRunTimeoutSeconds);
  for (;;) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      run.timedOut = true;
      break;
    }
    // The mode is checked again before each key, so typing pauses while the program has line
    // editing switched on.
    if (nextKey < typed.size() && inRawMode(master)) {
      const std::string& key = typed[nextKey++];
      // A failed write gives up the remaining keys; the loop still collects output until the
      // program ends.
      if (::write(master, key.data(), key.size()) < 0) nextKey = typed.size();
      std::this_thread::sleep_for(kPauseBetweenKeys);
    } else if (nextKey == typed.size() && signalAfterKeys != 0 && inRawMode(master)) {
      ::kill(pid, signalAfterKeys);
      // Clearing it makes the signal go out once. With no keys to type, it is sent as soon as raw
      // mode is seen.
      signalAfterKeys = 0;
    }
    // The wait of at most 5 ms also paces the loop, so the deadline and the terminal mode are
    // looked at again soon when the program is silent.
    if (!readOutput(master, 5, run.output)) break;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // This belongs between waitpid and close: earlier the program might still be restoring the mode,
  // later the descriptor is gone.
  run.modeRestored = inOrdinaryMode(master);
  ::close(master);
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);

  // The replay must use the locale the child was given, so the lookup goes through env before the
  // test's own environment.
  TerminalReplay replay(!localeIsCodePage437(localeValue(env, "LC_ALL"),
                                             localeValue(env, "LC_CTYPE"), localeValue(env, "LANG")));
  replay.feed(run.output);
  run.screen = replay.screen();
  run.unknownSequences = replay.unknownSequences();
  return run;
}

}  // namespace kestrel::testing
