/*
 * Gives tests scratch directories, whole-file reading and writing, directory listings, and a way
 * to run programs. Results come back as plain strings and vectors that a test can compare
 * directly. Whether a missing tool may be excused is read from the environment at each call.
 */
#include "testing/test_support.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kestrel::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's, so pattern must be writable and afterwards holds
  // the real path.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Tests may leave read-only directories behind; give write back first.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
    // A directory gets its rights back before the iterator steps into it on the next increment.
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::string> namesIn(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  // The iterator promises no order, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

std::string crlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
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
  // Only the exact value "1" makes tools required; unset or anything else lets every tool be
  // missing.
  if (required == nullptr || std::string(required) != "1") return true;
  const char* noBrowser = std::getenv("KESTREL_NO_BROWSER");
  return tool == "chromium" && noBrowser != nullptr && std::string(noBrowser) == "1";
}

std::string programPath(const std::string& program) {
  return std::string(KESTREL_BIN_DIR) + "/" + program;
}

RunResult runProgram(const std::vector<std::string>& argv, const std::string& directory,
                     const std::string& input, const std::vector<std::string>& environment) {
  return runChild(
      {.argv = argv, .directory = directory, .input = input, .environment = environment});
}

std::string positionWithoutFileNumbers(const std::string& text) {
  // Without a line end the first line is the whole text.
  const size_t lineEnd = std::min(text.find_first_of("\r\n"), text.size());
  std::string out;
  size_t field = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // The blank is counted before the test below, so the one in front of the sixth field is
    // dropped with it: "a b c d e 12 34\nx y" gives "a b c d e\nx y".
    if (i < lineEnd && text[i] == ' ') ++field;
    if (i >= lineEnd || field < 5) out += text[i];
  }
  return out;
}

}  // namespace kestrel::testing
