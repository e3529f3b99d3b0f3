/*
 * Starts the command in a forked child, waits for it, and turns its wait status and resource usage
 * into a Measurement.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "tools/kestime/run_timer.h"

namespace kestrel::bench {
namespace {

// Setting the system time does not move this clock, so the difference of two readings is a true
// duration.
double monotonicSeconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

[[noreturn]] void execute(const std::vector<std::string>& argv) {
  std::vector<char*> pointers;
  for (const std::string& argument : argv) pointers.push_back(const_cast<char*>(argument.c_str()));
  pointers.push_back(nullptr);
  execvp(pointers[0], pointers.data());
  // Reached only when execvp fails. _exit skips the stdio flush, which could print output buffered
  // by the parent a second time.
  _exit(127);
}

int exitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A command ended by signal 9 gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

bool measureCommand(const std::vector<std::string>& argv, Measurement& result) {
  if (argv.empty()) return false;
  const double start = monotonicSeconds();
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) execute(argv);
  int status = 0;
  rusage usage{};
  // wait4 reports the child's peak together with that of every program
  // the child itself waited for.
  while (wait4(child, &status, 0, &usage) < 0) {
    // A signal caught by this process only interrupts the wait, so it is repeated.
    if (errno != EINTR) return false;
  }
  result.seconds = monotonicSeconds() - start;
  result.peakKilobytes = usage.ru_maxrss;
  result.exitCode = exitCodeOf(status);
  return true;
}

}  // namespace kestrel::bench
