// The sample board of examples/, run through kestrel in a scratch
// directory, for the tests of kesview that look at real bulletins.
#ifndef KESTREL_TESTING_SAMPLE_BOARD_H_
#define KESTREL_TESTING_SAMPLE_BOARD_H_

#include <filesystem>
#include <string>
#include <vector>

#include "testing/test_support.h"

namespace kestrel::testing {

inline const char kFakeTimeLibrary[] = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// Copies the board's configuration and input files into dir and runs
// "kestrel KESTREL.CFG S" there, which writes every bulletin under
// dir/bulletins. With libfaketime the run is dated on the board's last
// day, so that the new users bulletin has rows; without it, today. It
// keeps no history (KESTREL_HISTORY=none).
inline RunResult runSampleBoard(const TempDir& dir) {
  const std::string board = std::string(KESTREL_SOURCE_DIR) + "/examples/";
  for (const char* name : {"KESTREL.CFG", "CALLERS.LOG", "CNACT.LOG", "SFUSERS.DAT"}) {
    writeFile(dir.file(name), readFile(board + name));
  }
  std::filesystem::create_directory(dir.file("bulletins"));
  // The run keeps no history: the tests that need one record their own
  // nights into the board's keshist.db.
  std::vector<std::string> environment = {"KESTREL_HISTORY=none"};
  if (std::filesystem::exists(kFakeTimeLibrary)) {
    for (std::string setting : {std::string("LD_PRELOAD=") + kFakeTimeLibrary,
                                std::string("FAKETIME=@1993-01-06 12:00:00"), std::string("TZ=UTC"),
                                std::string("ASAN_OPTIONS=verify_asan_link_order=0")})
      environment.push_back(std::move(setting));
  }
  return runProgram({programPath("kestrel"), "KESTREL.CFG", "S"}, dir.path(), "", environment);
}

// Line n (from 1) of the board's configuration, without its line end.
inline std::string sampleBoardLine(const TempDir& dir, int n) {
  const std::string text = readFile(dir.file("KESTREL.CFG"));
  size_t start = 0;
  for (int line = 1; line < n; ++line) start = text.find('\n', start) + 1;
  std::string value = text.substr(start, text.find('\n', start) - start);
  if (!value.empty() && value.back() == '\r') value.pop_back();
  return value;
}

}  // namespace kestrel::testing

#endif
