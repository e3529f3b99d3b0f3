// A bulletin that cannot be written in full, on a terminal: kestrel shows
// the write-failure message naming the file, centred on row 7, the
// system's reason under it on row 8, and ends with exit code 1. The file size limit is set in this
// process around the run, so that the program on the pseudo-terminal inherits it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "testing/hardening_board.h"
#include "testing/pty_runner.h"
#include "testing/test_support.h"

namespace kestrel::hardening {

using namespace kestrel::testing;
namespace {

using testing::programPath;
using testing::TempDir;
using testing::writeFile;

// Files created from now on cannot grow past limit bytes until the end of
// the scope; a write past it fails with EFBIG instead of a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    savedHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    const rlimit lower{limit, saved_.rlim_max};
    ok_ = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, savedHandler_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit saved_{};
  sighandler_t savedHandler_ = SIG_DFL;
  bool ok_ = false;
};

TEST(TerminalWriteFailure, KestrelShowsTheFileOnRowSevenAndWhyOnRowEight) {
  TempDir dir;
  std::string configuration = "Harbour Light BBS\r\nCALLERS.LOG\r\n";
  for (int line = 3; line <= 16; ++line) {
    configuration += line == 7 ? "out/STA.ANS\r\n" : line == 8 ? "out/STA.TXT\r\n" : "NONE\r\n";
  }
  writeFile(dir.file("KESTREL.CFG"), configuration);
  writeFile(dir.file("CALLERS.LOG"), callerLogStart() + callerLogText(1, 20, 10));
  std::filesystem::create_directory(dir.file("out"));

  testing::TerminalRun run;
  {
    // Both forms of the statistics bulletin are well over 1,000 bytes.
    const FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.ok());
    run = testing::runOnTerminal({programPath("kestrel"), "KESTREL.CFG", "S"}, dir.path());
  }
  EXPECT_EQ(run.exitCode, 1);
  // The plain form is closed last, so its message is the one that stays.
  const std::string message = "Error Writing out/STA.TXT file for Output ...... Incomplete!";
  const int column = 40 - static_cast<int>(message.size()) / 2;
  EXPECT_EQ(run.screen.textAt(column, 7, message.size()), message)
      << "row 7: " << run.screen.rowText(7);
  // The reason, centred under it.
  const std::string reason = systemErrorText(EFBIG);
  EXPECT_EQ(run.screen.textAt(40 - static_cast<int>(reason.size()) / 2, 8, reason.size()), reason)
      << "row 8: " << run.screen.rowText(8);
  EXPECT_EQ(run.screen.bells(), 4);
  // Neither form could be written whole, so neither was put in place.
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("out")));
}

}  // namespace
}  // namespace kestrel::hardening
