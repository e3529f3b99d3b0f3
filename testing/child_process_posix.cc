#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "board/state_files.h"
#include "console/console.h"
#include "testing/child_process.h"

namespace kestrel::testing {
namespace {

// A person types a key, then the next: the program sees them one at a time.
constexpr double kPauseBetweenKeys = 0.003;
// What programs the child started still write once it has ended, at most.
constexpr double kOutputGrace = 0.5;

// In the child: everything but the standard streams set up, then the body
// or the program.
[[noreturn]] void becomeChild(const ChildOptions& options) {
  if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) ::_exit(kSetupFailed);
  ::unsetenv("KESTREL_CONSOLE");
  // The programs' dated trace stays out of what the tests compare; the
  // tests of the trace switch it on (KESTREL_TRACE=on).
  ::setenv("KESTREL_TRACE", "off", 1);
  for (const auto& assignment : options.environment) {
    const size_t equals = assignment.find('=');
    const std::string value = equals == std::string::npos ? "" : assignment.substr(equals + 1);
    ::setenv(assignment.substr(0, equals).c_str(), value.c_str(), 1);
  }
  ::signal(SIGPIPE, SIG_DFL);
  if (options.fileSizeLimit >= 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    const auto limit = static_cast<rlim_t>(options.fileSizeLimit);
    const rlimit fileSize{limit, limit};
    if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) ::_exit(kSetupFailed);
  }
  if (options.user >= 0) {
    const auto id = static_cast<uid_t>(options.user);
    if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0)
      ::_exit(kUserSwitchRefused);
  }
  if (options.body) ::_exit(options.body());
  std::vector<char*> args;
  for (const auto& a : options.argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(127);
}

// In the child: input on 0, output on 1, error on 2, nothing else of ours open
// (the pipes are close-on-exec, but a body runs without an exec).
void takeStandardStreams(int input, int output, int error, std::initializer_list<int> toClose) {
  // Out of the way first, so that no dup2 overwrites a source still needed.
  const int in = ::fcntl(input, F_DUPFD, 10);
  const int out = ::fcntl(output, F_DUPFD, 10);
  const int err = ::fcntl(error, F_DUPFD, 10);
  if (in < 0 || out < 0 || err < 0) ::_exit(kSetupFailed);
  ::dup2(in, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  for (const int fd : {in, out, err}) ::close(fd);
  for (const int fd : toClose) {
    if (fd > 2) ::close(fd);
  }
}

bool inRawMode(int master) {
  struct termios mode {};
  return ::tcgetattr(master, &mode) == 0 && (mode.c_lflag & ICANON) == 0;
}

bool inOrdinaryMode(int master) {
  struct termios mode {};
  const tcflag_t wanted = ICANON | ECHO | ISIG;
  return ::tcgetattr(master, &mode) == 0 && (mode.c_lflag & wanted) == wanted;
}

size_t escapeSequenceLength(const std::string& keys, size_t start) {
  if (start + 1 >= keys.size() || (keys[start + 1] != '[' && keys[start + 1] != 'O')) {
    return start + 1 < keys.size() ? 2 : 1;
  }
  if (keys[start + 1] == 'O') return std::min<size_t>(3, keys.size() - start);
  size_t end = start + 2;
  while (end < keys.size() && !(keys[end] >= 0x40 && keys[end] <= 0x7E)) ++end;
  return std::min(end + 1, keys.size()) - start;
}

size_t keyLength(const std::string& keys, size_t start) {
  const auto lead = static_cast<unsigned char>(keys[start]);
  if (lead == 0x1B) return escapeSequenceLength(keys, start);
  if (lead < 0xC0) return 1;
  size_t end = start + 1;
  while (end < keys.size() && (static_cast<unsigned char>(keys[end]) & 0xC0) == 0x80) ++end;
  return end - start;
}

}  // namespace

std::vector<std::string> splitKeys(const std::string& keys) {
  std::vector<std::string> out;
  for (size_t at = 0; at < keys.size();) {
    const size_t length = keyLength(keys, at);
    out.push_back(keys.substr(at, length));
    at += length;
  }
  return out;
}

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

Child::Child(ChildOptions options) : options_(std::move(options)) {
  // A child that ends before it has read all its input must not end the
  // test with SIGPIPE; the child itself gets the default back.
  ::signal(SIGPIPE, SIG_IGN);
  deadline_ = monotonicSeconds() + options_.timeoutSeconds;
  if (options_.onTerminal) {
    startOnTerminal();
  } else {
    startOnPipes();
  }
}

void Child::startOnTerminal() {
  struct winsize size {};
  size.ws_col = kScreenColumns;
  size.ws_row = kScreenRows;
  pid_ = ::forkpty(&output_, nullptr, nullptr, &size);
  if (pid_ == 0) becomeChild(options_);
  outputOpen_ = pid_ > 0;
  keys_ = splitKeys(options_.input);
}

void Child::startOnPipes() {
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  const bool made = ::pipe2(in, O_CLOEXEC) == 0 && ::pipe2(out, O_CLOEXEC) == 0 &&
                    (!options_.separateError || ::pipe2(err, O_CLOEXEC) == 0);
  if (made) pid_ = ::fork();
  if (pid_ == 0) {
    ::setpgid(0, 0);
    takeStandardStreams(in[0], out[1], options_.separateError ? err[1] : out[1],
                        {in[0], in[1], out[0], out[1], err[0], err[1]});
    int broken[2];
    if (options_.brokenOutput) {
      if (::pipe(broken) != 0) ::_exit(kSetupFailed);
      ::close(broken[0]);
      ::dup2(broken[1], 1);
      ::close(broken[1]);
      ::signal(SIGPIPE, SIG_DFL);
    }
    becomeChild(options_);
  }
  for (const int end : {in[0], out[1], err[1]}) {
    if (end >= 0) ::close(end);
  }
  output_ = out[0];
  error_ = err[0];
  input_ = in[1];
  outputOpen_ = output_ >= 0;
  errorOpen_ = error_ >= 0;
  for (const int end : {output_, error_, input_}) {
    if (end >= 0) ::fcntl(end, F_SETFL, O_NONBLOCK);
  }
  // Also here, so that a kill right after the start reaches the group.
  if (pid_ > 0) ::setpgid(pid_, pid_);
  if ((options_.input.empty() || pid_ < 0) && input_ >= 0) {
    ::close(input_);
    input_ = -1;
  }
}

Child::~Child() {
  if (!waited_ && pid_ > 0) {
    kill();
    wait();
  }
  for (const int end : {output_, error_, input_}) {
    if (end >= 0) ::close(end);
  }
}

void Child::signal(int number) {
  // The whole group: kestrel's companions go with it.
  if (pid_ > 0 && !waited_) ::kill(-pid_, number);
}

void Child::kill() { signal(SIGKILL); }

void Child::signalAlone(int number) {
  if (pid_ > 0 && !waited_) ::kill(pid_, number);
}

void waitForFreeRunLock(const std::string& directory, double timeoutSeconds) {
  const int fd = ::open((directory + "/" + kRunLockFile).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  const double deadline = monotonicSeconds() + timeoutSeconds;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0 && monotonicSeconds() < deadline) sleepSeconds(0.002);
  ::close(fd);
}

void Child::feedInput() {
  if (options_.onTerminal) {
    if (!inRawMode(output_)) return;
    if (fed_ == keys_.size()) {
      if (options_.signalAfterKeys != 0) ::kill(pid_, options_.signalAfterKeys);
      options_.signalAfterKeys = 0;
      return;
    }
    const std::string& key = keys_[fed_++];
    if (::write(output_, key.data(), key.size()) < 0) fed_ = keys_.size();
    sleepSeconds(kPauseBetweenKeys);
    return;
  }
  if (input_ < 0) return;
  const std::string& input = options_.input;
  const ssize_t put = ::write(input_, input.data() + fed_, input.size() - fed_);
  if (put > 0) fed_ += static_cast<size_t>(put);
  if (fed_ == input.size() || (put < 0 && errno != EAGAIN && errno != EINTR)) {
    ::close(input_);
    input_ = -1;
  }
}

// False once the output has ended: the pipes' ends, or the terminal's
// other side closed by every process that held it. The ends stay open
// (a terminal's mode is read once the child has ended).
bool Child::readOutput(int timeoutMs) {
  bool* open[2] = {&outputOpen_, &errorOpen_};
  // poll passes over a negative descriptor.
  struct pollfd ready[2] = {{outputOpen_ ? output_ : -1, POLLIN, 0},
                            {errorOpen_ ? error_ : -1, POLLIN, 0}};
  std::string* sinks[2] = {&result_.output, &result_.error};
  if (::poll(ready, 2, timeoutMs) > 0) {
    char block[4096];
    for (int i = 0; i < 2; ++i) {
      if (ready[i].fd < 0 || ready[i].revents == 0) continue;
      const ssize_t got = ::read(ready[i].fd, block, sizeof block);
      if (got > 0) {
        sinks[i]->append(block, static_cast<size_t>(got));
      } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
        *open[i] = false;
      }
    }
  }
  return outputOpen_ || errorOpen_;
}

ChildResult Child::wait() {
  if (waited_ || pid_ <= 0) return result_;
  int status = 0;
  bool ended = false;
  bool outputEnded = false;
  double stopReading = 0;
  for (;;) {
    if (!ended && monotonicSeconds() > deadline_) {
      result_.timedOut = true;
      kill();
    }
    feedInput();
    if (!outputEnded) {
      outputEnded = !readOutput(5);
    } else if (!ended) {
      sleepSeconds(0.002);
    }
    if (!ended && ::waitpid(pid_, &status, WNOHANG) == pid_) {
      ended = true;
      stopReading = monotonicSeconds() + kOutputGrace;
    }
    if (ended && (outputEnded || monotonicSeconds() > stopReading)) break;
  }
  waited_ = true;
  if (options_.onTerminal) result_.modeRestored = inOrdinaryMode(output_);
  if (WIFEXITED(status)) result_.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
  return result_;
}

ChildResult runChild(ChildOptions options) {
  Child child(std::move(options));
  return child.wait();
}

}  // namespace kestrel::testing
