// The host's caller log: a first line with the period start date, then
// one session per caller (the two-line caller record, the connection,
// what the caller did, downloads and uploads, the log-off), with the
// event texts in the proportions of a busy hobby board.
#ifndef KESTREL_TOOLS_KESGEN_CALLER_LOG_WRITER_H_
#define KESTREL_TOOLS_KESGEN_CALLER_LOG_WRITER_H_

#include <cstdint>
#include <functional>

#include "tools/kesgen/board_random.h"
#include "tools/kesgen/board_text_file.h"

namespace kestrel::bench {

struct CallerLogShape {
  uint64_t callers = 1000;   // caller records, when targetBytes is 0
  uint64_t targetBytes = 0;  // > 0: sessions are added until the log holds this many bytes
  int64_t downloads = -1;    // download lines in all, spread evenly; < 0: 0 to 8 a caller
  uint32_t names = 500;      // distinct file names the download lines name
  int64_t lastDay = 0;       // day number of the newest call
  int64_t days = 0;          // > 0: the calls spread over this many days up to lastDay
};

struct CallerLogSummary {
  uint64_t callers = 0;
  uint64_t lines = 0;
  uint64_t bytes = 0;
  uint64_t downloadLines = 0;  // every line holding "  Downloaded "
  uint64_t uploads = 0;
  uint64_t newUsers = 0;
};

// Download lines name every one of the names once before any is named
// again (as long as there are enough download lines); after that, lower
// ranks of a fixed shuffled order are downloaded more often.
// beforeSession, when given, learns the day of each session before its
// first line is written (a night-by-night log starts a night's file there).
CallerLogSummary writeCallerLog(const CallerLogShape& shape, BoardRandom& random,
                                BoardTextFile& log,
                                const std::function<void(int64_t day)>& beforeSession = {});

}  // namespace kestrel::bench

#endif
