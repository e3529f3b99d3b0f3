// Running one of the suite's programs in a child process under the
// conditions that hardening tests need: a file size limit, a timeout, a
// kill at a chosen moment. The child leads a process group of its own,
// so a kill or a timeout also ends the programs it started.
#ifndef KESTREL_HARDENING_CHILD_PROCESS_H_
#define KESTREL_HARDENING_CHILD_PROCESS_H_

#include <string>
#include <vector>

namespace kestrel::hardening {

// The exit code of a child that could not be set up (output file,
// directory, limit).
constexpr int kSetupFailed = 125;

struct ChildOptions {
  std::vector<std::string> argv;  // argv[0] a path
  std::string directory;          // the child's current directory
  // RLIMIT_FSIZE in bytes, with SIGXFSZ ignored so that a write past it
  // fails with EFBIG; negative for none. Inherited by what it starts.
  long fileSizeLimit = -1;
  double timeoutSeconds = 60;
};

struct ChildResult {
  int exitCode = -1;  // -1 when it did not exit normally
  int signal = 0;     // the signal that ended it
  bool timedOut = false;
  std::string output;  // stdout and stderr together; stdin is empty
};

// A started child; its output is collected while it is waited for.
class Child {
 public:
  explicit Child(const ChildOptions& options);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Sends SIGKILL now.
  void kill();
  // Sends signal now, to the child and what it started, as a terminal's
  // Ctrl-C or a hang-up reaches them all.
  void signal(int number);
  // Waits for the end (killing it at the timeout) and gives the result.
  ChildResult wait();
  // The child's process id, which is also its process group's.
  int pid() const { return pid_; }

 private:
  int pid_ = -1;
  int output_ = -1;
  double deadline_ = 0;
  bool waited_ = false;
  ChildResult result_;
};

ChildResult runChild(const ChildOptions& options);

// Seconds on a monotonic clock.
double monotonicSeconds();
void sleepSeconds(double seconds);

}  // namespace kestrel::hardening

#endif
