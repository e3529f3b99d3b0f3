#include "testing/test_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kestrel::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests may leave read-only directories behind; give write back first.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

std::string repeatedGlyph(const std::string& glyph, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += glyph;
  return out;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool mayLackTool(const std::string& tool) {
  const char* required = std::getenv("KESTREL_REQUIRE_TOOLS");
  if (required == nullptr || std::string(required) != "1") return true;
  const char* noBrowser = std::getenv("KESTREL_NO_BROWSER");
  return tool == "chromium" && noBrowser != nullptr && std::string(noBrowser) == "1";
}

std::string programPath(const std::string& program) {
  return std::string(KESTREL_BIN_DIR) + "/" + program;
}

RunResult runProgram(const std::vector<std::string>& argv, const std::string& directory,
                     const std::string& input, const std::vector<std::string>& environment) {
  int toChild[2];
  int fromChild[2];
  if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(toChild[0], 0);
    ::dup2(fromChild[1], 1);
    ::dup2(fromChild[1], 2);
    ::close(toChild[1]);
    ::close(fromChild[0]);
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
  ::close(toChild[0]);
  ::close(fromChild[1]);
  // Feed the input while reading the output, so neither pipe fills up.
  size_t written = 0;
  RunResult result;
  bool inputOpen = true;
  if (input.empty()) {
    ::close(toChild[1]);
    inputOpen = false;
  } else {
    ::fcntl(toChild[1], F_SETFL, O_NONBLOCK);
  }
  char block[4096];
  for (;;) {
    if (inputOpen) {
      const ssize_t put = ::write(toChild[1], input.data() + written, input.size() - written);
      if (put > 0) written += static_cast<size_t>(put);
      if (written == input.size() || (put < 0 && errno != EAGAIN)) {
        ::close(toChild[1]);
        inputOpen = false;
      }
    }
    const ssize_t got = ::read(fromChild[0], block, sizeof block);
    if (got > 0) {
      result.output.append(block, static_cast<size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  if (inputOpen) ::close(toChild[1]);
  ::close(fromChild[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace kestrel::testing
