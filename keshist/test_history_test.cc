/*
 * Builds a fixed board history in a new database by recording three runs, each from a short table
 * of calls. writeTestHistory opens the file and passes each table to recordCalls, which replays it
 * through a RunRecordBuilder and stores the finished record. ANN LEE calls in every run, so her
 * figures add up across them: 4 downloads and 2 uploads.
 */
#include "keshist/test_history.h"

#include <gtest/gtest.h>

#include "history/history_reader.h"
#include "history/record_run.h"
#include "history/run_record_builder.h"

namespace kestrel {
namespace {

struct Call {
  const char* number;
  const char* name;
  const char* logDate;
  int downloads;  // of GAME.ZIP, then of "A,B.ZIP"
  int uploads;
  bool newUser;
  int doors;
};

void recordCalls(HistoryDatabase& history, const char* key, const char* runDate,
                 std::initializer_list<Call> calls) {
  RunRecord r;
  r.runKey = key;
  r.runDate = runDate;
  r.ranAt = std::string(runDate) + " 23:30:00";
  r.boardName = "HARBOUR LIGHT";
  r.programVersion = "test";
  RunRecordBuilder builder(r);
  builder.download("EARLY.ZIP", false);  // before the first caller record
  for (const Call& c : calls) {
    // The number is also converted by std::stoll, so it must begin with decimal digits.
    builder.beginCall(c.number, std::stoll(c.number), c.name, c.logDate, "10:00");
    if (c.newUser) builder.newUser();
    for (int u = 0; u < c.uploads; ++u) builder.upload("NEW.ZIP", "A \"new\" file");
    // Even turns take GAME.ZIP and odd ones the other file: 3 downloads give two of GAME.ZIP and
    // one of "A,B.ZIP".
    for (int d = 0; d < c.downloads; ++d)
      builder.download(d % 2 == 0 ? "GAME.ZIP" : "A,B.ZIP", false);
    builder.addCounter(kDoorsCounter, c.doors);
    builder.addCounter(kTimeOutsCounter, 1);
    builder.addCounter(kPublicMessagesCounter, 2);
  }
  builder.finish();
  ASSERT_TRUE(recordRun(history, r).isOk());
}

}  // namespace

void writeTestHistory(const std::string& path) {
  HistoryDatabase history;
  ASSERT_TRUE(history.open(path, HistoryDatabase::Use::kRecord).isOk());
  recordCalls(history, "r1", "1999-12-31",
              {{"101", "ANN LEE", "12-30-99", 2, 0, true, 1},
               {"102", "\x8eRIK", "12-31-99", 1, 1, false, 0}});
  // 2000-01-02 is a Sunday, so this run shares a Monday-to-Sunday week with r1 but not its month
  // or year; r3, a day later, starts the next week.
  recordCalls(history, "r2", "2000-01-02",
              {{"103", "O'NEIL, \"BO\"", "01-01-00", 3, 0, false, 2},
               {"104", "ANN LEE", "01-02-00", 0, 2, false, 0}});
  recordCalls(history, "r3", "2000-01-03",
              {{"105", "ESC\x1b[2J", "01-03-00", 1, 0, true, 0},
               {"106", "ANN LEE", "01-03-00", 2, 0, false, 1}});
}

}  // namespace kestrel
