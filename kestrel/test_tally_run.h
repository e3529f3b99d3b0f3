// For the tests of the tally: one kestrel run, through the run driver
// itself, in the current directory, over a caller log given as text, with
// every bulletin but the downloads bulletin switched off: the tally sees
// each line, and its files are committed, exactly as in a run.
#ifndef KESTREL_KESTREL_TEST_TALLY_RUN_H_
#define KESTREL_KESTREL_TEST_TALLY_RUN_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "board/tally_record.h"
#include "console/screen_model.h"
#include "kestrel/run_driver.h"
#include "kestrel/tally_keeper.h"
#include "testing/test_support.h"

namespace kestrel::testing {

struct TallyRunOptions {
  char sortOption = 0;
  std::string ansiPath = "ansi.bbs";    // line 9
  std::string plainPath = "plain.bbs";  // line 10
};

struct TallyRunResult {
  bool stopped = false;  // an open or read failure ended the run
  std::string stopPath;
  bool writeFailed = false;
  int32_t downloadTotal = 0;
  ResumeRule rule = ResumeRule::kMarkerCaller;
  ScreenModel screen;
};

inline constexpr const char* kTallyRunConfiguration = "KESTREL.CFG";
inline constexpr const char* kTallyRunLog = "CALLERS.LOG";

// Writes the configuration and the log of a tally run (before a run in a
// child process whose files cannot grow).
inline void writeTallyBoard(const std::string& log, const TallyRunOptions& options = {}) {
  std::string configuration;
  for (int n = 1; n <= 16; ++n) {
    const std::string value = n == 2    ? std::string(kTallyRunLog)
                              : n == 9  ? options.ansiPath
                              : n == 10 ? options.plainPath
                                        : std::string("NONE");
    configuration += value + "\r\n";
  }
  writeFile(kTallyRunConfiguration, configuration);
  writeFile(kTallyRunLog, log);
}

// Runs kestrel's driver over the board that writeTallyBoard wrote.
inline TallyRunResult runTallyBoard(const TallyRunOptions& options = {}) {
  ScreenConsole console;
  const RunOutcome outcome = runBoard(
      {.configurationPath = kTallyRunConfiguration, .sort = options.sortOption == 'S'}, console);
  return {.stopped = !outcome.stop.isOk(),
          .stopPath = outcome.stop.path(),
          .writeFailed = !outcome.wroteAll,
          .downloadTotal = outcome.downloadTotal,
          .rule = outcome.rule,
          .screen = console.screen()};
}

inline TallyRunResult runTally(const std::string& log, const TallyRunOptions& options = {}) {
  writeTallyBoard(log, options);
  return runTallyBoard(options);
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
