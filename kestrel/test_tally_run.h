// For the tests of the tally: what one kestrel run does to the tally and
// the resume marker, in the current directory, over a caller log given as
// text, through kestrel's own caller log pass.
#ifndef KESTREL_KESTREL_TEST_TALLY_RUN_H_
#define KESTREL_KESTREL_TEST_TALLY_RUN_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "board/line_reader.h"
#include "board/tally_record.h"
#include "console/screen_model.h"
#include "kestrel/caller_log_pass.h"
#include "kestrel/run_state.h"
#include "kestrel/tally_keeper.h"
#include "platform/byte_source.h"
#include "testing/test_support.h"

namespace kestrel::testing {

struct TallyRunOptions {
  char sortOption = 0;
  std::string ansiPath = "ansi.bbs";    // line 9
  std::string plainPath = "plain.bbs";  // line 10
};

struct TallyRunResult {
  bool stopped = false;  // an open failure ended the run
  std::string stopPath;
  bool writeFailed = false;
  bool markerStored = false;
  int32_t downloadTotal = 0;
  ResumeRule rule = ResumeRule::kMarkerCaller;
  ScreenModel screen;
};

// Runs the caller log pass of kestrel itself over log, as the run driver
// does, with every bulletin but the downloads bulletin switched off: the
// tally sees each line exactly as it does in a run.
inline TallyRunResult runTally(const std::string& log, const TallyRunOptions& options = {}) {
  TallyRunResult result;
  ScreenConsole console;
  RunState state(console);
  state.config.line.fill("NONE");
  state.config.value(ConfigLine::kCallerLog) = "CALLERS.LOG";
  state.sortOption = options.sortOption;
  state.config.value(ConfigLine::kDownloadsAnsi) = options.ansiPath;
  state.config.value(ConfigLine::kDownloadsPlain) = options.plainPath;
  const auto finish = [&](const Status& status) {
    result.stopped = !status.isOk();
    result.stopPath = status.path();
    result.writeFailed = state.writeFailed || state.tally.failed();
    result.downloadTotal = state.tally.downloadTotal();
    result.rule = state.tally.rule();
    result.screen = console.screen();
    return result;
  };
  StringSource source(log);
  DosLineReader reader(source, kCallerLogLineLimit, LongLines::kSplit);
  std::string_view firstLine;
  reader.next(firstLine);
  const bool tallyOn = !isNone(options.ansiPath) || !isNone(options.plainPath);
  if (Status prepared = state.tally.prepare(tallyOn, source, "CALLERS.LOG"); !prepared.isOk())
    return finish(prepared);
  if (Status passed = runCallerLogPass(state, reader, firstLine); !passed.isOk())
    return finish(passed);
  result.markerStored = state.tally.finish().isOk();
  if (state.plainDownloads) state.plainDownloads->close();
  if (state.ansiDownloads) state.ansiDownloads->close();
  return finish(Status::ok());
}

// Caller-log text: the log's first line, caller records, download lines.
inline std::string logStart() { return "Log started on 01-01-93\n"; }
inline std::string callerRecord(const std::string& number) {
  return "CALLER # " + number + "\n   SAMPLE USER called at 10:00 on 01-05-93\n";
}
inline std::string downloadLine(const std::string& name) {
  return "     10:01  Downloaded C:\\FILES\\" + name + " with Zmodem\n";
}

struct NameCount {
  std::string name;
  int count;
  bool operator==(const NameCount&) const = default;
};
inline void PrintTo(const NameCount& n, std::ostream* os) { *os << n.name << ':' << n.count; }

inline std::vector<NameCount> tallyOf(const std::string& bytes) {
  std::vector<NameCount> out;
  for (const auto& record : decodeTallyRecords(bytes)) {
    out.push_back({std::string(record.name()), record.count});
  }
  return out;
}

inline std::string tallyBytes(const std::vector<NameCount>& tally) {
  std::vector<TallyRecord> records;
  for (const auto& t : tally)
    records.push_back(TallyRecord::named(t.name, static_cast<int16_t>(t.count)));
  return encodeTallyRecords(records);
}

}  // namespace kestrel::testing

#endif
