// How the caller log target reads its bytes: a small header that lays out
// the board before the run, then the caller log.
//
//   byte 0     switches: kLaterRun, kMarkerFile, kStatistics, kUploads,
//              kAnsiDownloads, kPlainDownloads (bits 0 to 5)
//   byte 1     with kLaterRun: k, and then up to k tally records' bytes that are
//              "kestally.dat" (the input may end inside them)
//   ...        with kMarkerFile: "kestrel.dat", up to and including the
//              first LF, at most 60 bytes
//   the rest   the caller log
#ifndef KESTREL_FUZZ_CALLER_LOG_INPUT_H_
#define KESTREL_FUZZ_CALLER_LOG_INPUT_H_

#include <string>
#include <string_view>

namespace kestrel::fuzz {

enum CallerLogSwitch : unsigned {
  kLaterRun = 1,
  kMarkerFile = 2,
  kStatistics = 4,
  kUploads = 8,
  kAnsiDownloads = 16,
  kPlainDownloads = 32,
};

struct CallerLogInput {
  unsigned switches = 0;
  std::string tally;   // with kLaterRun
  std::string marker;  // with kMarkerFile
  std::string log;

  bool on(CallerLogSwitch s) const { return (switches & s) != 0; }
  bool downloads() const { return on(kAnsiDownloads) || on(kPlainDownloads); }
};

CallerLogInput splitCallerLogInput(std::string_view input);

}  // namespace kestrel::fuzz

#endif
