// A generated board history: one run a night over as many nights as asked,
// each with its callers, downloads, uploads, new users and messages,
// recorded through history/ as kestrel records its runs. For the
// benchmark of the web site and the demo, where years of history are
// wanted without years of caller logs.
#ifndef KESTREL_TOOLS_KESHISTGEN_HISTORY_GENERATOR_H_
#define KESTREL_TOOLS_KESHISTGEN_HISTORY_GENERATOR_H_

#include <cstdint>
#include <string>

#include "history/history_status.h"

namespace kestrel {

struct HistoryShape {
  std::string firstNight = "2017-01-01";  // YYYY-MM-DD
  int nights = 3650;
  int callsPerNight = 40;  // on average; each night has 1 to twice as many
  int names = 500;         // callers to choose from
  int files = 2000;        // file names to choose from
  uint32_t seed = 1;
};

struct GeneratedHistory {
  int64_t calls = 0;
  int64_t downloads = 0;
  int64_t uploads = 0;
};

// Records the nights into the history file at path (made when missing).
HistoryStatus generateHistory(const std::string& path, const HistoryShape& shape,
                              GeneratedHistory& made);

}  // namespace kestrel

#endif
