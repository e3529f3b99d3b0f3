// A history for the site's tests: nights recorded through history/'s own
// recording, with the callers' names and files the test gives.
#ifndef KESTREL_KESWEB_TEST_HISTORY_H_
#define KESTREL_KESWEB_TEST_HISTORY_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "history/history_reader.h"
#include "history/record_run.h"
#include "history/run_record_builder.h"

namespace kestrel::testing {

// nights runs, one a night from 1992-12-01, each with a call of every
// name (the n-th name downloading and uploading the n-th file). The
// sample board's log is of those days.
inline void recordNights(const std::string& path, int nights, const std::vector<std::string>& names,
                         const std::vector<std::string>& files) {
  HistoryDatabase history;
  ASSERT_TRUE(history.open(path, HistoryDatabase::Use::kRecord).isOk());
  int64_t caller = 1;
  for (int night = 0; night < nights; ++night) {
    const int day = night % 31 + 1;
    const int month = night < 31 ? 12 : 1;
    const int year = night < 31 ? 1992 : 1993;
    char iso[16];
    char log[16];
    std::snprintf(iso, sizeof iso, "%04d-%02d-%02d", year, month, day);
    std::snprintf(log, sizeof log, "%02d-%02d-%02d", month, day, year % 100);
    RunRecord run;
    run.runKey = std::string("night-") + iso;
    run.runDate = iso;
    run.ranAt = run.runDate + " 04:00:00";
    RunRecordBuilder builder(run);
    for (size_t n = 0; n < names.size(); ++n) {
      builder.beginCall(std::to_string(caller), caller, names[n], log, "21:00");
      ++caller;
      builder.download(files[n % files.size()], false);
      builder.upload(files[n % files.size()], "a file");
      builder.addCounter(kPublicMessagesCounter, 1);
    }
    builder.finish();
    ASSERT_TRUE(recordRun(history, run).isOk());
  }
}

}  // namespace kestrel::testing

#endif
