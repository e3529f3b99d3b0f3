// The board's history as the site reads it: the history database opened
// for reading only, behind HistorySource.
#ifndef KESTREL_KESWEB_HISTORY_READER_H_
#define KESTREL_KESWEB_HISTORY_READER_H_

#include <memory>
#include <string>

#include "kesweb/history_source.h"

namespace kestrel {

struct OpenedHistory {
  std::unique_ptr<HistorySource> source;  // null when it cannot be read
  // Then the sentence the pages show: what is wrong, never the path.
  std::string unavailable;
};

// path empty: the board keeps no history.
OpenedHistory openHistory(const std::string& path);

}  // namespace kestrel

#endif
