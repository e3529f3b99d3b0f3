// What kesgen is asked to make: where, from which seed, and the size of
// every file of the board.
#ifndef KESTREL_TOOLS_KESGEN_BOARD_OPTIONS_H_
#define KESTREL_TOOLS_KESGEN_BOARD_OPTIONS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "tools/kesgen/board_calendar.h"
#include "tools/kesgen/caller_log_writer.h"
#include "tools/kesgen/nightly_log.h"

namespace kestrel::bench {

struct BoardOptions {
  std::string directory;
  uint64_t seed = 1;
  CallerLogShape log;  // its lastDay is set from today
  uint64_t netMailRuns = 40;
  uint64_t users = 200;
  uint32_t tallyRecords = 0;
  bool sortedTally = false;
  // With sortedTally: this many names, new since the sort, follow the
  // sorted ones in no order.
  uint32_t appendedTally = 0;
  bool localConfiguration = false;  // the configuration names the files without a directory
  CalendarDate today{1993, 3, 15};
  uint32_t nights = 0;  // > 0: the caller log night by night (nightly_log.h)
  Rotation rotation;    // of the night-by-night log
};

// The text printed for --help and for a wrong command line.
const char* boardUsage();

// Reads the arguments after the program name. False with a message in
// error when one is unknown, lacks its value or has a wrong value.
bool parseBoardOptions(const std::vector<std::string>& arguments, BoardOptions& options,
                       std::string& error);

}  // namespace kestrel::bench

#endif
