// A run of one call and its downloads, for the history's tests that need
// some run to record and do not look at what it holds.
#ifndef KESTREL_HISTORY_TEST_RUN_RECORD_H_
#define KESTREL_HISTORY_TEST_RUN_RECORD_H_

#include <string>
#include <utility>

#include "history/run_record.h"

namespace kestrel::testing {

inline RunRecord smallRunRecord(std::string key) {
  RunRecord r;
  r.runKey = std::move(key);
  r.ranAt = "1993-01-05 23:00:00";
  r.runDate = "1993-01-05";
  r.boardName = "BOARD";
  r.programVersion = "2.10";
  r.calls = {{"7", 7, "ANN", "1993-01-05", "10:00"}};
  r.downloads = {{0, "1993-01-05", "GAME.ZIP", false}, {0, "1993-01-05", "GAME.ZIP", false}};
  r.counters = {{"1993-01-05", "doorsEntered", 3}};
  return r;
}

}  // namespace kestrel::testing

#endif
