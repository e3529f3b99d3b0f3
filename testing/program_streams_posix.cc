/*
 * Runs a program with plain POSIX calls and collects its two output streams through two pipes. The
 * parent forks, closes its write ends, reads both pipes to their end and only then waits for the
 * child. That order matters: a child blocked on a full pipe would not exit, and a write end left
 * open in the parent would hide the end of the output.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "testing/program_streams.h"

namespace kestrel::testing {
namespace {

// Runs in the forked child and leaves only by exec or _exit, so the child does not run the test
// program's exit handlers. Exit code 126 means the setup failed, 127 that the program could not be
// started.
[[noreturn]] void startChild(const std::vector<std::string>& argv, const std::string& directory,
                             const std::vector<std::string>& environment, int out, int err) {
  const int input = ::open("/dev/null", O_RDONLY);
  if (input < 0) ::_exit(126);
  ::dup2(input, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  if (::chdir(directory.c_str()) != 0) ::_exit(126);
  ::unsetenv("KESTREL_CONSOLE");
  for (const auto& assignment : environment) {
    const size_t equals = assignment.find('=');
    ::setenv(assignment.substr(0, equals).c_str(), assignment.substr(equals + 1).c_str(), 1);
  }
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(127);
}

// Reads both pipes until both are closed, so that neither fills up.
void readBoth(int out, int err, StreamsResult& result) {
  struct pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  std::string* sinks[2] = {&result.standardOutput, &result.standardError};
  int open = 2;
  char block[4096];
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    for (int i = 0; i < 2; ++i) {
      // Any event counts, not just POLLIN: a hang-up must also lead to the read that returns 0 and
      // closes the pipe.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t got = ::read(fds[i].fd, block, sizeof block);
      if (got > 0) {
        sinks[i]->append(block, static_cast<size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        // poll skips negative descriptors, so the closed pipe no longer wakes the loop while the
        // other is still open.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

StreamsResult runProgramStreams(const std::vector<std::string>& argv, const std::string& directory,
                                const std::vector<std::string>& environment) {
  int out[2];
  int err[2];
  // A failure here returns the defaults, so the caller sees exit code -1 and empty texts.
  if (::pipe(out) != 0) return {};
  if (::pipe(err) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return {};
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    ::close(err[0]);
    startChild(argv, directory, environment, out[1], err[1]);
  }
  ::close(out[1]);
  ::close(err[1]);
  StreamsResult result;
  readBoth(out[0], err[0], result);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace kestrel::testing
