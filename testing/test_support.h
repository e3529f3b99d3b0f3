// Helpers for the tests of every folder: scratch directories, files, and
// running the suite's programs as a system operator would.
#ifndef KESTREL_TESTING_TEST_SUPPORT_H_
#define KESTREL_TESTING_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/child_process.h"

namespace kestrel::testing {

// A fresh directory that is removed with everything in it at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void writeFile(const std::string& path, const std::string& bytes);

// The names of the entries of directory, in byte order.
std::vector<std::string> namesIn(const std::string& directory);
inline std::vector<std::string> namesIn(const TempDir& dir) { return namesIn(dir.path()); }

// text with every "\n" written as CR LF, as a text file holds it.
std::string crlf(const std::string& text);
// The whole file; "<missing>" when it cannot be read.
std::string readFile(const std::string& path);

// The text of a resume position "kestrel.pos" without the device and
// inode numbers of the log it was taken in: copies of one board, whose
// logs hold the same bytes in files of their own, store the same text but
// for those.
std::string positionWithoutFileNumbers(const std::string& text);

// A test that runs in a fresh scratch directory, made the current one for
// its length: the tally files and kesrecnt.log live in the current directory.
class InScratchDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_.path());
  }
  void TearDown() override { std::filesystem::current_path(saved_); }
  const TempDir& scratch() const { return scratch_; }

 private:
  TempDir scratch_;
  std::filesystem::path saved_;
};

// Whether a test may be skipped because tool (a program or a library that
// the machine lacks) is missing. scripts/run-tests.sh installs every tool
// the tests use and sets KESTREL_REQUIRE_TOOLS=1: a tool still missing
// then fails the test that needs it, naming it. The one exception is the
// browser where the archive has no browser package (the script then also
// sets KESTREL_NO_BROWSER=1 and says so).
bool mayLackTool(const std::string& tool);

// Skips the test, or fails it when tools are required, unless present.
#define KESTREL_NEEDS_TOOL(present, tool)                                          \
  do {                                                                             \
    if (!(present)) {                                                              \
      if (!::kestrel::testing::mayLackTool(tool)) FAIL() << tool << " is missing"; \
      GTEST_SKIP() << tool << " is not installed";                                 \
    }                                                                              \
  } while (false)

// The path of one of the suite's built programs.
std::string programPath(const std::string& program);

using RunResult = ChildResult;

// Runs argv (argv[0] a path) in directory with stdin from input, not on
// a terminal, and environment additions of the form "NAME=value"; the
// child process runner's shortest form.
RunResult runProgram(const std::vector<std::string>& argv, const std::string& directory,
                     const std::string& input = "",
                     const std::vector<std::string>& environment = {});

}  // namespace kestrel::testing

#endif
