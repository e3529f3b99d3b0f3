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
// day, so that the new users bulletin has rows; without it, today.
inline RunResult runSampleBoard(const TempDir& dir) {
  const std::string board = std::string(KESTREL_SOURCE_DIR) + "/examples/";
  for (const char* name : {"KESTREL.CFG", "CALLERS.LOG", "CNACT.LOG", "SFUSERS.DAT"}) {
    writeFile(dir.file(name), readFile(board + name));
  }
  std::filesystem::create_directory(dir.file("bulletins"));
  std::vector<std::string> environment;
  if (std::filesystem::exists(kFakeTimeLibrary)) {
    environment = {std::string("LD_PRELOAD=") + kFakeTimeLibrary, "FAKETIME=@1993-01-06 12:00:00",
                   "TZ=UTC", "ASAN_OPTIONS=verify_asan_link_order=0"};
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
