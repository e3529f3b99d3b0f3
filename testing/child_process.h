// The one way tests run a child process: one of the suite's programs (or
// a function of the test, in a fork of the test process) with a given
// standard input, environment, current directory, file size limit and
// time-out, on pipes or on a pseudo-terminal, its output collected.
//
//   ChildResult run = runChild({.argv = {programPath("kesorder"), "T.DAT"},
//                               .directory = dir.path()});
//   EXPECT_EQ(run.exitCode, 0) << run.output;
//
// The child leads a process group of its own (on a terminal, a session),
// so a kill or a time-out also ends the programs it started. It starts
// without KESTREL_CONSOLE, then gets the environment additions.
#ifndef KESTREL_TESTING_CHILD_PROCESS_H_
#define KESTREL_TESTING_CHILD_PROCESS_H_

#include <functional>
#include <string>
#include <vector>

namespace kestrel::testing {

// The exit code of a child that could not be set up (directory, limit) or
// whose program could not be started (127).
constexpr int kSetupFailed = 125;

// The exit code of a child that the system did not let switch to
// ChildOptions::user: the test that needs it is skipped.
constexpr int kUserSwitchRefused = 124;

struct ChildOptions {
  std::vector<std::string> argv = {};  // argv[0] a path
  // Run in the child instead of argv; what it returns is the exit code.
  std::function<int()> body = nullptr;
  std::string directory = {};  // the child's current directory; empty: ours
  // On pipes: the bytes of standard input, then its end. On a terminal:
  // the keys typed, each once the program has put the terminal in raw
  // mode, with a short pause between two (see splitKeys).
  std::string input = {};
  std::vector<std::string> environment = {};  // additions "NAME=value"
  // An 80 by 25 pseudo-terminal on standard input, output and error.
  bool onTerminal = false;
  // On a terminal, other than 0: sent to the program once every key is
  // typed and it is in raw mode, as another program of the system would.
  int signalAfterKeys = 0;
  // On pipes: standard error collected apart from standard output, as
  // cron and a log rotation see them.
  bool separateError = false;
  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored so that a write past it
  // fails with EFBIG; negative for none. Inherited by what it starts.
  long fileSizeLimit = -1;
  // Then the child's process group is killed and timedOut set.
  double timeoutSeconds = 120;
  // On pipes: standard output a pipe whose reading end is closed, as that
  // of "kestrel ... | head -1" once head has ended (and SIGPIPE at its
  // default, as a shell's child has it); standard error is still
  // collected.
  bool brokenOutput = false;
  // Other than -1: the child runs as this user and group, with no other
  // groups (a board's own user rather than root).
  long user = -1;
};

struct ChildResult {
  int exitCode = -1;  // -1 when it did not exit normally
  int signal = 0;     // the signal that ended it, 0 when it exited
  bool timedOut = false;
  // Standard output and error together (standard output alone with
  // separateError): on a terminal, every byte the program wrote to it.
  std::string output;
  std::string error;  // standard error, with separateError
  // On a terminal: it was back in its ordinary mode (line editing, echo
  // and signal keys on) when the program had ended.
  bool modeRestored = false;
};

// A started child; its output is collected while it is waited for.
class Child {
 public:
  explicit Child(ChildOptions options);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Sends number now to the child and what it started, as a terminal's
  // Ctrl-C or a hang-up reaches them all.
  void signal(int number);
  // SIGKILL to the group.
  void kill();
  // Sends number to the child alone, as "kill PID" does: what it started
  // goes on.
  void signalAlone(int number);
  // The child's process id, which is also its process group's.
  int pid() const { return pid_; }
  // Waits for the end (killing the group at the time-out), typing or
  // feeding the input meanwhile, and gives the result.
  ChildResult wait();

 private:
  void feedInput();
  bool readOutput(int timeoutMs);
  void startOnTerminal();
  void startOnPipes();

  ChildOptions options_;
  int pid_ = -1;
  int output_ = -1;          // the pipe's read end, or the terminal's master side
  int error_ = -1;           // standard error's pipe, with separateError
  bool outputOpen_ = false;  // not yet at the end
  bool errorOpen_ = false;
  int input_ = -1;  // the pipe to standard input, while it is open
  size_t fed_ = 0;  // bytes (pipes) or keys (terminal) given so far
  std::vector<std::string> keys_;
  double deadline_ = 0;
  bool waited_ = false;
  ChildResult result_;
};

ChildResult runChild(ChildOptions options);

// The keys of a string as a terminal child is given them, one an element:
// one byte, an escape sequence ("\x1b[D", "\x1bOD") or one UTF-8
// character.
std::vector<std::string> splitKeys(const std::string& keys);

// Waits (at most timeoutSeconds) until no process holds the run lock of
// the board in directory: a kestrel stopped by a signal leaves the
// programs it started running, and they hold the lock until they end.
void waitForFreeRunLock(const std::string& directory, double timeoutSeconds = 30);

// Seconds on a monotonic clock.
double monotonicSeconds();
void sleepSeconds(double seconds);

}  // namespace kestrel::testing

#endif
