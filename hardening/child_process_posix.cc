#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

#include "hardening/child_process.h"

namespace kestrel::hardening {
namespace {

// The output goes to a pipe, not a file: a file would fall under the
// child's own file size limit.
[[noreturn]] void startProgram(const ChildOptions& options, int output) {
  const int input = ::open("/dev/null", O_RDONLY);
  if (output < 0 || input < 0) ::_exit(kSetupFailed);
  ::dup2(input, 0);
  ::dup2(output, 1);
  ::dup2(output, 2);
  ::setpgid(0, 0);
  if (::chdir(options.directory.c_str()) != 0) ::_exit(kSetupFailed);
  ::unsetenv("KESTREL_CONSOLE");
  if (options.fileSizeLimit >= 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const auto limit = static_cast<rlim_t>(options.fileSizeLimit);
    const rlimit fileSize{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) ::_exit(kSetupFailed);
  }
  std::vector<char*> args;
  for (const auto& a : options.argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(127);
}

void readAvailable(int fd, std::string& output) {
  char block[4096];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got <= 0) return;
    output.append(block, static_cast<size_t>(got));
  }
}

}  // namespace

double monotonicSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void sleepSeconds(double seconds) {
  if (seconds <= 0) return;
  timespec span{
      static_cast<time_t>(seconds),
      static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
  while (::nanosleep(&span, &span) != 0) {
  }
}

Child::Child(const ChildOptions& options) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return;
  deadline_ = monotonicSeconds() + options.timeoutSeconds;
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(pipeEnds[0]);
    startProgram(options, pipeEnds[1]);
  }
  ::close(pipeEnds[1]);
  output_ = pipeEnds[0];
  ::fcntl(output_, F_SETFL, O_NONBLOCK);
  // Also here, so that a kill right after the start reaches the group.
  if (pid_ > 0) ::setpgid(pid_, pid_);
}

Child::~Child() {
  if (!waited_ && pid_ > 0) {
    kill();
    wait();
  }
  if (output_ >= 0) ::close(output_);
}

void Child::kill() {
  // The whole group: kestrel's companions go with it.
  if (pid_ > 0 && !waited_) ::kill(-pid_, SIGKILL);
}

void Child::signal(int number) {
  if (pid_ > 0 && !waited_) ::kill(-pid_, number);
}

ChildResult Child::wait() {
  if (waited_ || pid_ <= 0) return result_;
  int status = 0;
  for (;;) {
    readAvailable(output_, result_.output);
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_) break;
    if (monotonicSeconds() > deadline_) {
      result_.timedOut = true;
      ::kill(-pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
      break;
    }
    sleepSeconds(0.002);
  }
  waited_ = true;
  if (WIFEXITED(status)) result_.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
  // What is left in the pipe; programs the child started may still hold
  // its write end, so this does not wait for the end of the pipe.
  readAvailable(output_, result_.output);
  return result_;
}

ChildResult runChild(const ChildOptions& options) {
  Child child(options);
  return child.wait();
}

}  // namespace kestrel::hardening
