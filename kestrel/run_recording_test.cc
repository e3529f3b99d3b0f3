// kestrel's runs as the board's history records them: what a run took,
// once, and a run whose history cannot take its record keeping it for the
// next.
#include "kestrel/run_recording.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>

#include "board/state_files.h"
#include "history/history_database.h"
#include "history/history_reader.h"
#include "kestrel/test_board.h"
#include "testing/program_streams.h"

namespace kestrel {
namespace {

using testing::TestBoard;

// Sets KESTREL_HISTORY for one test.
class HistorySetting {
 public:
  explicit HistorySetting(const std::string& value) {
    ::setenv("KESTREL_HISTORY", value.c_str(), 1);
  }
  ~HistorySetting() { ::unsetenv("KESTREL_HISTORY"); }
};

const std::string kHeader = "Spitfire log opened on 01-04-93\r\n";

std::string call(int number, const std::string& name, const std::string& date,
                 const std::string& more) {
  return "CALLER # " + std::to_string(number) + "\r\n   " + name + " called at 09:14 on " + date +
         "\r\n" + more;
}

const std::string kDay1 =
    call(1, "ANN BELL", "12-31-99",
         "  NEW USER ADDED at 09:15\r\n  Executed Door #2 (TRADEWARS) at 09:20\r\n"
         "  Downloaded C:\\FILES\\GAME.ZIP at 09:41\r\n") +
    call(2, "BO CHU", "01-01-00",
         "  Uploaded NEW.ZIP at 10:00\r\n      A new file\r\n"
         "  Downloaded >> C:\\FILES\\GAME.ZIP at 10:02\r\n  Requested CHAT at 10:03\r\n");
const std::string kDay2 = call(3, "ANN BELL", "01-02-00",
                               "  Downloaded C:\\FILES\\UTIL.ZIP at 11:00\r\n"
                               "  No activity log off at 11:20\r\n");

class RunRecording : public ::testing::Test {
 protected:
  void SetUp() override {
    board_.setFile(2, "CALLERS.LOG");
    board_.setFile(10, "DOWNLOAD.TXT");
  }
  std::string historyFile() const { return board_.dir().file("keshist.db"); }
  std::vector<PeriodFigures> days() {
    HistoryDatabase history;
    EXPECT_TRUE(history.open(historyFile(), HistoryDatabase::Use::kRead).isOk());
    std::vector<PeriodFigures> rows;
    EXPECT_TRUE(HistoryReader(history).periodFigures(Period::kDay, {}, rows).isOk());
    return rows;
  }
  TestBoard board_;
};

TEST_F(RunRecording, RecordsWhatEachRunTookOnItsCallsDays) {
  board_.write("CALLERS.LOG", kHeader + kDay1);
  ASSERT_EQ(board_.run("N"), 0);
  board_.write("CALLERS.LOG", kHeader + kDay1 + kDay2);
  ASSERT_EQ(board_.run("N"), 0);
  ASSERT_EQ(board_.run("N"), 0);  // nothing new: a run that took nothing
  PeriodFigures dec31{.period = "1999-12-31", .callers = 1, .newUsers = 1, .downloads = 1};
  dec31.doors = 1;
  PeriodFigures jan1{.period = "2000-01-01", .callers = 1, .uploads = 1, .downloads = 1};
  jan1.pages = 1;
  PeriodFigures jan2{.period = "2000-01-02", .callers = 1, .downloads = 1};
  jan2.timeOuts = 1;
  EXPECT_EQ(days(), (std::vector<PeriodFigures>{dec31, jan1, jan2}));

  HistoryDatabase history;
  ASSERT_TRUE(history.open(historyFile(), HistoryDatabase::Use::kRead).isOk());
  std::vector<TopRow> callers;
  ASSERT_TRUE(HistoryReader(history).top(TopList::kCallers, {}, 0, callers).isOk());
  EXPECT_EQ(callers, (std::vector<TopRow>{{"ANN BELL", 2}, {"BO CHU", 1}}));
  SqliteStatement runs = history.connection().prepare(
      "SELECT resume_rule, log_from, log_to, last_caller, board_name FROM runs ORDER BY run_id");
  std::vector<std::string> rules;
  uint64_t lastEnd = 0;
  while (runs.step()) {
    rules.push_back(runs.bytes(0));
    EXPECT_EQ(static_cast<uint64_t>(runs.integer(1)), lastEnd) << "runs take the log in turn";
    lastEnd = static_cast<uint64_t>(runs.integer(2));
    EXPECT_EQ(runs.bytes(4), "Harbour Light BBS");
  }
  EXPECT_EQ(rules, (std::vector<std::string>{"first-run", "same-log", "same-log"}));
  EXPECT_EQ(lastEnd, (kHeader + kDay1 + kDay2).size());
}

TEST_F(RunRecording, AHistoryThatCannotTakeTheRunKeepsItForTheNext) {
  std::filesystem::create_directory(board_.dir().file("busy.db"));
  board_.write("CALLERS.LOG", kHeader + kDay1);
  {
    const HistorySetting setting(board_.dir().file("busy.db"));
    EXPECT_EQ(board_.run("N"), 1);
  }
  EXPECT_NE(board_.shownOnRows(7, 8).find("History file " + board_.dir().file("busy.db") +
                                          ": it is a directory"),
            std::string::npos)
      << board_.shownOnRows(1, 25);
  // The tally and its marker went in all the same; the record waits.
  EXPECT_EQ(board_.read(kMarkerFile), "2\r\n");
  EXPECT_NE(board_.read(kWaitingRunsFile), "<missing>");
  board_.write("CALLERS.LOG", kHeader + kDay1 + kDay2);
  ASSERT_EQ(board_.run("N"), 0);
  EXPECT_EQ(board_.read(kWaitingRunsFile), "<missing>");
  EXPECT_EQ(days().size(), 3u);
  int64_t runs = 0;
  HistoryDatabase history;
  ASSERT_TRUE(history.open(historyFile(), HistoryDatabase::Use::kRead).isOk());
  ASSERT_TRUE(HistoryReader(history).runCount(runs).isOk());
  EXPECT_EQ(runs, 2);
}

TEST_F(RunRecording, LostMarkerAndPositionResumeAfterTheLastRecordedRun) {
  board_.write("CALLERS.LOG", kHeader + kDay1);
  ASSERT_EQ(board_.run("N"), 0);
  std::filesystem::remove(board_.dir().file(kMarkerFile));
  std::filesystem::remove(board_.dir().file(kPositionFile));
  board_.write("CALLERS.LOG", kHeader + kDay1 + kDay2);
  ASSERT_EQ(board_.run("N"), 0);
  EXPECT_EQ(board_.read(kMarkerFile), "3\r\n");
  HistoryDatabase history;
  ASSERT_TRUE(history.open(historyFile(), HistoryDatabase::Use::kRead).isOk());
  std::optional<RunSummary> last;
  ASSERT_TRUE(HistoryReader(history).lastRun(last).isOk());
  ASSERT_TRUE(last);
  EXPECT_EQ(last->resumeRule, "history");
  EXPECT_EQ(last->logFrom, (kHeader + kDay1).size());  // where the first run ended
  EXPECT_EQ(days().size(), 3u);                        // the second run took only the new day
  std::vector<TopRow> files;
  ASSERT_TRUE(HistoryReader(history).top(TopList::kFiles, {}, 0, files).isOk());
  EXPECT_EQ(files, (std::vector<TopRow>{{"GAME.ZIP", 2}, {"UTIL.ZIP", 1}}));
}

TEST_F(RunRecording, NoneKeepsNoHistory) {
  const HistorySetting setting("none");
  board_.write("CALLERS.LOG", kHeader + kDay1);
  ASSERT_EQ(board_.run("N"), 0);
  EXPECT_FALSE(std::filesystem::exists(historyFile()));
  EXPECT_FALSE(std::filesystem::exists(board_.dir().file(kWaitingRunsFile)));
}

// Where each run of a file of waiting runs starts.
std::vector<size_t> runStarts(const std::string& waiting) {
  std::vector<size_t> starts;
  for (size_t at = waiting.find("KESHRUN\n"); at != std::string::npos;
       at = waiting.find("KESHRUN\n", at + 1))
    starts.push_back(at);
  return starts;
}

// A waiting file that does not read back is set aside under a name of
// its own, never over one set aside before; its intact runs and the
// run's own are recorded, so the runs after it record as ever, and
// kestrel --check shows it as a problem until then, and the set-aside
// files after.
TEST_F(RunRecording, ADamagedWaitingFileIsSetAsideAndItsIntactRunsRecorded) {
  const std::string kDay3 =
      call(4, "CY DOW", "01-03-00", "  Downloaded C:\\FILES\\UTIL.ZIP at 12:00\r\n");
  const std::string kDay4 =
      call(5, "DI EVE", "01-04-00", "  Downloaded C:\\FILES\\GAME.ZIP at 13:00\r\n");
  const auto check = [this] {
    return testing::runProgramStreams(
        {testing::programPath("kestrel"), "--check", board_.configurationPath()},
        board_.dir().path());
  };
  std::filesystem::create_directory(board_.dir().file("busy.db"));
  std::string log = kHeader;
  {
    const HistorySetting setting(board_.dir().file("busy.db"));
    for (const std::string& day : {kDay1, kDay2, kDay3}) {
      log += day;
      board_.write("CALLERS.LOG", log);
      ASSERT_EQ(board_.run("N"), 1);
      if (day == kDay1) {
        EXPECT_NE(check().standardOutput.find("; 1 run waits in kestrel.run"), std::string::npos);
      }
    }
    EXPECT_NE(check().standardOutput.find("; 3 runs wait in kestrel.run"), std::string::npos);
  }
  std::string waiting = board_.read(kWaitingRunsFile);
  const std::vector<size_t> starts = runStarts(waiting);
  ASSERT_EQ(starts.size(), 3u);
  waiting[(starts[1] + starts[2]) / 2] ^= 0x55;  // in the run of the night of kDay2
  board_.write(kWaitingRunsFile, waiting);
  const testing::StreamsResult damaged = check();
  EXPECT_NE(damaged.exitCode, 0);
  EXPECT_NE(damaged.standardOutput.find("PROBLEM waiting runs kestrel.run ("), std::string::npos)
      << damaged.standardOutput;

  log += kDay4;
  board_.write("CALLERS.LOG", log);
  EXPECT_EQ(board_.run("N"), 1);
  EXPECT_NE(board_.shownOnRows(7, 8).find("History file kestrel.run: the waiting run record is "
                                          "damaged; set aside as kestrel.run.damaged"),
            std::string::npos)
      << board_.shownOnRows(1, 25);
  EXPECT_EQ(board_.read(kDamagedRunsFile), waiting);
  EXPECT_EQ(board_.read(kWaitingRunsFile), "<missing>");
  EXPECT_EQ(board_.read(kMarkerFile), "5\r\n");
  std::vector<std::string> recorded;
  for (const PeriodFigures& day : days()) recorded.push_back(day.period);
  EXPECT_EQ(recorded,
            (std::vector<std::string>{"1999-12-31", "2000-01-01", "2000-01-03", "2000-01-04"}));
  const testing::StreamsResult after = check();
  EXPECT_EQ(after.exitCode, 0) << after.standardOutput;
  EXPECT_NE(after.standardOutput.find("Damaged waiting runs set aside: kestrel.run.damaged\n"),
            std::string::npos)
      << after.standardOutput;

  ASSERT_EQ(board_.run("N"), 0);  // the next run records as ever
  board_.write(kWaitingRunsFile, "not a run\n");
  EXPECT_EQ(board_.run("N"), 1);
  EXPECT_EQ(board_.read(damagedRunsFile(2)), "not a run\n");
  EXPECT_EQ(board_.read(kDamagedRunsFile), waiting);
  EXPECT_EQ(board_.read(kWaitingRunsFile), "<missing>");
  EXPECT_NE(check().standardOutput.find(
                "Damaged waiting runs set aside: kestrel.run.damaged, kestrel.run.damaged.2\n"),
            std::string::npos);
  HistoryDatabase history;
  ASSERT_TRUE(history.open(historyFile(), HistoryDatabase::Use::kRead).isOk());
  int64_t runs = 0;
  ASSERT_TRUE(HistoryReader(history).runCount(runs).isOk());
  EXPECT_EQ(runs, 5);  // the nights of kDay1, kDay3, kDay4, and the two after
}

// With the marker and position lost, a run resumes after the newest run
// waiting when that one still reads back, though an older one is
// damaged; when the newest is damaged, it cannot tell what was counted
// and changes nothing: the history's last run is older than the runs
// waiting, and resuming after it would count their lines again.
TEST(RunRecordingLostMarker, ResumesAfterTheNewestWaitingRunOnlyWhenThatOneReadsBack) {
  const std::string kDay3 =
      call(4, "CY DOW", "01-03-00", "  Downloaded C:\\FILES\\UTIL.ZIP at 12:00\r\n");
  const std::string kDay4 =
      call(5, "DI EVE", "01-04-00", "  Downloaded C:\\FILES\\GAME.ZIP at 13:00\r\n");
  // The first night is recorded, the next two wait (or none is kept).
  const auto nights = [&](TestBoard& board, bool history) {
    board.setFile(2, "CALLERS.LOG");
    board.setFile(10, "DOWNLOAD.TXT");
    std::filesystem::create_directory(board.dir().file("busy.db"));
    std::string log = kHeader;
    for (const std::string& day : {kDay1, kDay2, kDay3}) {
      log += day;
      board.write("CALLERS.LOG", log);
      const bool waits = history && day != kDay1;
      const HistorySetting setting(!history ? "none"
                                   : waits  ? board.dir().file("busy.db")
                                            : board.dir().file("keshist.db"));
      ASSERT_EQ(board.run("N"), waits ? 1 : 0);
    }
    board.write("CALLERS.LOG", log + kDay4);
  };
  TestBoard twin;
  nights(twin, false);
  ASSERT_EQ(twin.run("N"), 0);
  for (const bool newestDamaged : {false, true}) {
    TestBoard board;
    nights(board, true);
    std::string waiting = board.read(kWaitingRunsFile);
    const std::vector<size_t> starts = runStarts(waiting);
    ASSERT_EQ(starts.size(), 2u);
    waiting[newestDamaged ? starts[1] + 40 : 40] ^= 0x55;
    board.write(kWaitingRunsFile, waiting);
    const std::string tally = board.read(kTallyFile);
    std::filesystem::remove(board.dir().file(kMarkerFile));
    std::filesystem::remove(board.dir().file(kPositionFile));
    EXPECT_EQ(board.run("N"), 1) << newestDamaged;
    if (newestDamaged) {
      EXPECT_EQ(board.read(kTallyFile), tally);
      EXPECT_EQ(board.read(kWaitingRunsFile), waiting);
      EXPECT_EQ(board.read(kMarkerFile), "<missing>");
    } else {
      EXPECT_EQ(board.read(kTallyFile), twin.read(kTallyFile));
      EXPECT_EQ(board.read(kMarkerFile), "5\r\n");
      EXPECT_EQ(board.read(kDamagedRunsFile), waiting);
    }
  }
}

// Each file of a directory by name, with its bytes.
std::map<std::string, std::string> filesIn(const std::string& directory) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    files[entry.path().filename().string()] = testing::readFile(entry.path().string());
  return files;
}

// kestrel --check opens the history to tell its state, and leaves no file
// of SQLite's behind: only those that another program holding the history
// made, which stay for it.
TEST_F(RunRecording, CheckLeavesTheBoardDirectoryAsItWas) {
  board_.write("CALLERS.LOG", kHeader + kDay1);
  ASSERT_EQ(board_.run("N"), 0);
  const auto check = [this] {
    return testing::runProgramStreams(
        {testing::programPath("kestrel"), "--check", board_.configurationPath()},
        board_.dir().path());
  };
  const auto before = filesIn(board_.dir().path());
  ASSERT_EQ(before.count("keshist.db"), 1u);
  const testing::StreamsResult checked = check();
  EXPECT_NE(checked.standardOutput.find("1 run recorded"), std::string::npos)
      << checked.standardOutput;
  EXPECT_EQ(filesIn(board_.dir().path()), before);

  HistoryDatabase reader;
  ASSERT_TRUE(reader.open(historyFile(), HistoryDatabase::Use::kRead).isOk());
  int64_t runs = 0;
  ASSERT_TRUE(HistoryReader(reader).runCount(runs).isOk());
  const auto held = filesIn(board_.dir().path());
  ASSERT_EQ(held.count("keshist.db-wal"), 1u);
  EXPECT_NE(check().standardOutput.find("1 run recorded"), std::string::npos);
  const auto after = filesIn(board_.dir().path());
  EXPECT_EQ(after.size(), held.size());
  EXPECT_EQ(after.at("keshist.db"), held.at("keshist.db"));
}

TEST(ProbeHistory, TellsTheStateWithoutChangingIt) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.file("dir.db"));
  testing::writeFile(dir.file("text.db"), std::string(4096, 'x'));
  EXPECT_EQ(probeHistory(std::nullopt).line, "History: none kept (KESTREL_HISTORY=none)");
  const HistoryProbe missing = probeHistory(dir.file("none.db"));
  EXPECT_TRUE(missing.usable);
  EXPECT_NE(missing.line.find("none yet, the first run makes it"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.file("none.db")));
  for (const char* bad : {"dir.db", "text.db"}) {
    const HistoryProbe probe = probeHistory(dir.file(bad));
    EXPECT_FALSE(probe.usable) << bad;
    EXPECT_EQ(probe.line.rfind("PROBLEM history " + dir.file(bad), 0), 0u) << probe.line;
  }
  EXPECT_EQ(testing::readFile(dir.file("text.db")), std::string(4096, 'x'));
}

}  // namespace
}  // namespace kestrel
