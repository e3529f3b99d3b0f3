#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "console/line_input.h"
#include "console/plain_console.h"
#include "console/terminal_console.h"
#include "platform/exit_codes.h"
#include "platform/fatal_signal.h"
#include "platform/standard_output.h"
#include "platform/terminal.h"
#include "text/cp437.h"
#include "text/screen_charset.h"

namespace kestrel {
namespace {

// An Escape key pressed alone is told from the start of a sequence by the
// pause after it; a terminal sends a whole sequence at once.
constexpr int kEscapePauseMs = 50;

// The terminal mode to restore, shared with the signal handler.
struct termios savedMode;
volatile sig_atomic_t rawModeOn = 0;
CleanupHandle terminalCleanup = kNoCleanup;

void restoreTerminalMode() {
  if (rawModeOn == 0) return;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
  rawModeOn = 0;
}

// Run by a signal that ends the program: the terminal as it was, and no
// colour left on for the shell.
void restoreTerminalOnSignal() {
  restoreTerminalMode();
  static constexpr char kResetColours[] = "\x1b[0m";
  [[maybe_unused]] ssize_t ignored =
      ::write(STDOUT_FILENO, kResetColours, sizeof kResetColours - 1);
}

// Every signal whose default action ends the program, sent by another
// program or raised by a fault: none may leave the terminal raw.
void watchEveryEndingSignal() {
  static constexpr int kEnding[] = {
      SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
      SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGPOLL, SIGSYS,
#ifdef SIGSTKFLT
      SIGSTKFLT,
#endif
#ifdef SIGPWR
      SIGPWR,
#endif
  };
  for (const int signal : kEnding) watchFatalSignal(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) watchFatalSignal(signal);
}

// Keys arrive one at a time without echo, and no key raises a signal:
// Ctrl-C and Ctrl-\ reach the program as keys that abort (decodeKey),
// and Ctrl-Z is a key that is ignored, so the program never stops or dies
// with the terminal raw. Output processing stays on.
void enterRawMode() {
  if (rawModeOn != 0 || ::tcgetattr(STDIN_FILENO, &savedMode) != 0) return;
  static bool exitHookInstalled = false;
  if (!exitHookInstalled) std::atexit(restoreTerminalMode);
  exitHookInstalled = true;
  struct termios raw = savedMode;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  watchEveryEndingSignal();
  terminalCleanup = addCleanupAction(restoreTerminalOnSignal);
  rawModeOn = 1;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

void leaveRawMode() {
  if (rawModeOn == 0) return;
  restoreTerminalMode();
  removeCleanup(terminalCleanup);
  terminalCleanup = kNoCleanup;
}

// Bytes typed on the terminal, read a block at a time.
class KeyReader {
 public:
  int nextByte() {
    if (next_ == length_) {
      const bool afterEscape = last_ == 0x1B;
      if (afterEscape && !inputWithin(kEscapePauseMs)) {
        last_ = -1;
        return kNoByteInTime;
      }
      if (!fill()) return -1;
    }
    last_ = static_cast<unsigned char>(buffer_[next_++]);
    return last_;
  }

 private:
  static bool inputWithin(int milliseconds) {
    struct pollfd input {
      STDIN_FILENO, POLLIN, 0
    };
    int ready;
    do {
      ready = ::poll(&input, 1, milliseconds);
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
  }

  bool fill() {
    ssize_t got;
    do {
      got = ::read(STDIN_FILENO, buffer_, sizeof buffer_);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return false;
    next_ = 0;
    length_ = static_cast<size_t>(got);
    return true;
  }

  char buffer_[256];
  size_t next_ = 0;
  size_t length_ = 0;
  int last_ = -1;
};

// Set when a write to standard output failed; finishConsole reports it.
bool outputFailed = false;

void writeAll(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      outputFailed = true;
      return;
    }
    bytes.remove_prefix(static_cast<size_t>(put));
  }
}

void writeFailureBytes(std::string_view bytes) {
  // Standard output goes first, so that a log of both keeps the order.
  std::fflush(stdout);
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  std::fflush(stderr);
}

// A stream of the plain console: standard output through stdio, as its
// lines go (a write that fails is found when the console is finished).
void writeStreamBytes(std::string_view bytes, PlainStream stream) {
  if (stream == PlainStream::kFailures) return writeFailureBytes(bytes);
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
}

bool readAnswerLine(std::string& answer) {
  if (!std::getline(std::cin, answer)) return false;
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return true;
}

// The terminal console with raw mode held for its lifetime once keys are
// read, so typing between two fields is never echoed by the terminal.
class PosixTerminalConsole : public TerminalConsole {
 public:
  explicit PosixTerminalConsole(TerminalIo io) : TerminalConsole(std::move(io)) {}
  ~PosixTerminalConsole() override {
    flush();
    leaveRawMode();
  }
};

std::unique_ptr<Console> makeTerminalConsole() {
  std::fflush(stdout);
  TerminalIo io;
  io.output = writeAll;
  io.failureOutput = writeFailureBytes;
  if (::isatty(STDIN_FILENO)) {
    auto reader = std::make_shared<KeyReader>();
    io.nextByte = [reader] { return reader->nextByte(); };
    io.startKeys = enterRawMode;
  } else {
    io.nextLine = readAnswerLine;
  }
  io.utf8 = screenTextIsUtf8();
  return std::make_unique<PosixTerminalConsole>(std::move(io));
}

}  // namespace

std::unique_ptr<Console> makeConsole() {
  if (standardOutputIsTerminal()) return makeTerminalConsole();
  return std::make_unique<PlainConsole>(printPlainLine, readAnswerLine, writeStreamBytes);
}

std::unique_ptr<Console> makeStreamConsole() {
  return std::make_unique<PlainConsole>(printPlainLine, readAnswerLine, writeStreamBytes,
                                        standardOutputIsTerminal());
}

void printPlainLine(std::string_view line, PlainStream stream) {
  std::string text = screenTextIsUtf8() ? cp437ToUtf8(line) : std::string(line);
  text += '\n';
  if (stream == PlainStream::kFailures) {
    // Standard output goes first, so that a log of both keeps the order.
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) != 0) outputFailed = true;
}

int finishConsole(std::unique_ptr<Console> console, int exitCode) {
  console->flush();
  const bool onTerminal = dynamic_cast<TerminalConsole*>(console.get()) != nullptr;
  const std::string afterScreen = console->afterScreen();
  console.reset();
  // The shell's prompt comes next: on the bottom row, below the screen
  // the program drew, not over it.
  if (onTerminal) writeAll("\x1b[25;1H");
  const int code = finishStandardOutput(exitCode, outputFailed);
  std::fputs(afterScreen.c_str(), stderr);
  return code;
}

}  // namespace kestrel
