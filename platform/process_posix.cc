/*
 * Finds a companion program, spawns it and turns its wait status into a CompanionEnd. runCompanion
 * fills that result step by step, so an early return leaves the later fields at their defaults.
 * The child gets this process's environment, so setEnvironmentVariable has to be called before the
 * spawn to reach it.
 */
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/process.h"

extern char** environ;

namespace kestrel {
namespace {

bool isExecutableFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

std::string ownDirectory() {
  std::vector<char> buffer(4096);
  // readlink writes no terminating zero, so the string below is built from the returned length.
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (n <= 0) return {};
  std::string path(buffer.data(), static_cast<size_t>(n));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

}  // namespace

std::string findCompanion(const std::string& program) {
  const std::string own = ownDirectory();
  if (!own.empty() && isExecutableFile(own + "/" + program)) return own + "/" + program;
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  std::string_view rest(path);
  while (true) {
    const size_t colon = rest.find(':');
    const std::string_view directory = rest.substr(0, colon);
    // An empty PATH entry would mean the current directory, which is only
    // searched when it is named.
    if (!directory.empty()) {
      const std::string candidate = std::string(directory) + "/" + program;
      if (isExecutableFile(candidate)) return candidate;
    }
    // With "/a::/b" the passes see "/a", an empty entry and "/b"; the last one has no colon left
    // and ends the search.
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

CompanionEnd runCompanion(const std::string& program, const std::string& argument) {
  CompanionEnd end;
  const std::string path = findCompanion(program);
  if (path.empty()) return end;
  std::string name = program;
  std::string arg = argument;
  char* argv[] = {name.data(), arg.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawn(&child, path.c_str(), nullptr, nullptr, argv, environ) != 0) return end;
  end.started = true;
  int status = 0;
  // A wait interrupted by a signal is repeated. Another error leaves started true with neither
  // exited nor signal set, which companionFailureLine words as "ended abnormally".
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return end;
  }
  if (WIFEXITED(status)) {
    end.exited = true;
    end.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.signal = WTERMSIG(status);
  }
  return end;
}

void ignoreBrokenPipe() { std::signal(SIGPIPE, SIG_IGN); }

void setEnvironmentVariable(const char* name, const std::string& value) {
  ::setenv(name, value.c_str(), 1);
}

}  // namespace kestrel
