// kesview holds a bounded amount of memory whatever it is pointed at: it
// refuses what is not a regular file and files over 16 MiB, draws a long
// bulletin row by row, and ends with a message when memory runs out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::programPath;
using testing::readFile;
using testing::runProgram;
using testing::RunResult;
using testing::TempDir;
using testing::writeFile;

constexpr long kMiB = 1024 * 1024;
constexpr long kAddressSpaceLimit = 256 * kMiB;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

struct ViewRun {
  int exitCode = -1;
  std::string errors;
};

// Runs kesview with arguments in dir, within a time limit (a FIFO must not
// hold it) and, where the build allows it, under an address-space limit
// of limit bytes. Its standard output goes through the shell text sink
// (by default into dir/out).
ViewRun kesview(const TempDir& dir, const std::vector<std::string>& arguments, long limit,
                const std::string& sink = "> out") {
  std::vector<std::string> argv = {"/bin/sh", "-c",      "{ \"$@\"; echo $? > rc; } " + sink,
                                   "sh",      "timeout", "20"};
  if (!kUnderAddressSanitizer) {
    argv.insert(argv.end(), {"prlimit", "--as=" + std::to_string(limit)});
  }
  argv.push_back(programPath("kesview"));
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const RunResult run = runProgram(argv, dir.path());
  EXPECT_EQ(run.exitCode, 0) << "the shell around kesview failed";
  return ViewRun{std::stoi(readFile(dir.file("rc"))), run.output};
}

TEST(KesviewBoundedMemory, RefusesWhatIsNotASmallRegularFile) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
  writeFile(dir.file("big.ans"), std::string(17 * kMiB, 'x'));
  writeFile(dir.file("just-over.ans"), std::string(16 * kMiB + 1, '\n'));
  static const struct {
    const char* path;
    const char* complaint;
  } cases[] = {
      {"/dev/zero", "is not a regular file"}, {"/dev/urandom", "is not a regular file"},
      {"fifo", "is not a regular file"},      {".", "is not a regular file"},
      {"big.ans", "is larger than 16 MiB"},   {"just-over.ans", "is larger than 16 MiB"},
  };
  for (const auto& c : cases) {
    for (const std::string mode : {"", "--html"}) {
      std::vector<std::string> arguments;
      if (!mode.empty()) arguments.push_back(mode);
      arguments.push_back(c.path);
      const ViewRun run = kesview(dir, arguments, kAddressSpaceLimit);
      EXPECT_EQ(run.exitCode, 1) << c.path << mode;
      EXPECT_EQ(run.errors,
                "kesview: the bulletin file " + std::string(c.path) + " " + c.complaint + "\n")
          << c.path << mode;
      EXPECT_EQ(readFile(dir.file("out")), "") << c.path << mode;
    }
  }
}

TEST(KesviewBoundedMemory, ABulletinOfLineEndsIsDrawnRowByRow) {
  if (kUnderAddressSanitizer) {
    GTEST_SKIP() << "the sanitizer's shadow memory cannot run under a 256 MiB address-space "
                    "limit; without it this case shows nothing";
  }
  // 10 MB of line ends and one glyph below them: ten million rows that
  // show, each blank but the last.
  const long lineEnds = 10 * 1000 * 1000;
  TempDir dir;
  writeFile(dir.file("tall.ans"), std::string(static_cast<size_t>(lineEnds), '\n') + "x");
  const ViewRun plain = kesview(dir, {"tall.ans"}, kAddressSpaceLimit);
  EXPECT_EQ(plain.exitCode, 0) << plain.errors;
  EXPECT_EQ(plain.errors, "");
  EXPECT_TRUE(readFile(dir.file("out")) ==
              std::string(static_cast<size_t>(lineEnds), '\n') + "x\n");

  // The page of the glyph alone, and the tall one under a name of the
  // same length: the same but for the blank rows between the head and the
  // last row. About a gigabyte, so only its length and its end are kept.
  writeFile(dir.file("tiny.ans"), "x");
  ASSERT_EQ(kesview(dir, {"--html", "tiny.ans"}, kAddressSpaceLimit).exitCode, 0);
  const std::string tinyPage = readFile(dir.file("out"));
  const ViewRun html = kesview(dir, {"--html", "tall.ans"}, kAddressSpaceLimit, "| wc -c > out");
  EXPECT_EQ(html.exitCode, 0) << html.errors;
  EXPECT_EQ(html.errors, "");
  const std::string blankRow = "<span class=\"f7 b0\">" + std::string(80, ' ') + "</span>\n";
  EXPECT_EQ(std::stol(readFile(dir.file("out"))),
            static_cast<long>(tinyPage.size()) + lineEnds * static_cast<long>(blankRow.size()));
  const std::string screenStart = "<pre class=\"screen\">";
  const std::string tinyRows = tinyPage.substr(tinyPage.find(screenStart) + screenStart.size());
  const std::string tallEnd = blankRow + tinyRows;
  const std::string keepEnd = "| tail -c " + std::to_string(tallEnd.size()) + " > out";
  ASSERT_EQ(kesview(dir, {"--html", "tall.ans"}, kAddressSpaceLimit, keepEnd).exitCode, 0);
  EXPECT_EQ(readFile(dir.file("out")), tallEnd);
}

TEST(KesviewBoundedMemory, MemoryRunningOutEndsWithAMessageAndCode1) {
  if (kUnderAddressSanitizer) {
    GTEST_SKIP() << "the sanitizer's shadow memory cannot run under an address-space limit";
  }
  // A file of exactly 16 MiB is accepted, but its bytes alone do not fit
  // in a 16 MiB address space.
  TempDir dir;
  writeFile(dir.file("full.ans"), std::string(16 * kMiB, 'x'));
  for (const std::string mode : {"", "--html"}) {
    std::vector<std::string> arguments;
    if (!mode.empty()) arguments.push_back(mode);
    arguments.push_back("full.ans");
    const ViewRun run = kesview(dir, arguments, 16 * kMiB);
    EXPECT_EQ(run.exitCode, 1) << mode;
    EXPECT_EQ(run.errors, "kesview: out of memory\n") << mode;
    EXPECT_EQ(readFile(dir.file("out")), "") << mode;
  }
}

}  // namespace
}  // namespace kestrel
