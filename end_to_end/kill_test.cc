// kestrel killed (SIGKILL, with the programs it started) at random moments
// of large runs over a growing caller log, again and again. After every
// kill the tally must be the one before the run or the one after it,
// whole, and the marker, the resume position and the pass state whole, with the uploads rows files
// holding at their start the rows of each pass state in place or staged. A kill that left the old
// tally or a staged marker is followed by the next killed run, so kills also land in the settling
// of a staged marker; once the new tally and marker are in place, a whole run must give the tally,
// marker and bulletins of a run that was never interrupted (checked for one in four, and at the end
// of each stage), and the board goes back to the state before, for the next kill. Through it all,
// the board's history (what it recorded and what waits in kestrel.run) holds for every file name as
// many downloads as the tally counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "board/tally_record.h"
#include "history/history_reader.h"
#include "history/run_record_codec.h"
#include "testing/child_process.h"
#include "testing/hardening_board.h"
#include "testing/test_support.h"

namespace kestrel::hardening {

using namespace kestrel::testing;
namespace {

using testing::programPath;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// What the board holds after an uninterrupted run over one log.
struct Outcome {
  std::string tally;
  std::string marker;
  std::string position;
  std::string passState;
  std::map<std::string, std::string> bulletins;
  // The uploads rows files that the pass state names.
  std::map<std::string, std::string> rows;
};

constexpr const char* kRowsFiles[] = {"kestrel.ura", "kestrel.urp"};

Outcome outcomeIn(const TempDir& dir) {
  Outcome outcome{readFile(dir.file("kestally.dat")),
                  readFile(dir.file("kestrel.dat")),
                  readFile(dir.file("kestrel.pos")),
                  readFile(dir.file("kestrel.pas")),
                  {},
                  {}};
  for (const std::string& file : boardBulletins())
    outcome.bulletins[file] = readFile(dir.file(file));
  for (const char* file : kRowsFiles) outcome.rows[file] = readFile(dir.file(file));
  return outcome;
}

// The caller log of each stage: the one before, grown.
constexpr int kStageEnds[] = {3000, 8000, 12000};
constexpr int kNames = 2000;
constexpr int kKillsPerGrownStage = 60;
// How a run's time estimate shrinks after a run that ended before its kill.
constexpr double kShorterEstimate = 0.8;

std::string stageLog(int stage) {
  return callerLogStart() + callerLogText(1, kStageEnds[stage], kNames);
}

void expectOutcome(const TempDir& dir, const Outcome& want, const std::string& when) {
  const Outcome got = outcomeIn(dir);
  EXPECT_EQ(got.tally, want.tally) << when;
  EXPECT_EQ(got.marker, want.marker) << when;
  // The twin's log is a file of its own.
  EXPECT_EQ(positionWithoutFileNumbers(got.position), positionWithoutFileNumbers(want.position))
      << when;
  EXPECT_EQ(got.passState, want.passState) << when;
  // A whole run cuts away what a killed one appended after the valid part.
  EXPECT_EQ(got.rows, want.rows) << when;
  for (const auto& [file, bytes] : want.bulletins) {
    if (!comparesAcrossRuns(file)) continue;
    EXPECT_EQ(got.bulletins.at(file), bytes) << when << ": " << file;
  }
}

using NameCounts = std::map<std::string, int64_t>;

NameCounts tallyCounts(const std::string& tally) {
  NameCounts counts;
  if (tally == "<missing>") return counts;
  for (const TallyRecord& record : decodeTallyRecords(tally))
    counts[std::string(record.name())] += record.count;
  return counts;
}

bool isRecorded(HistoryDatabase& history, const std::string& runKey) {
  SqliteStatement query = history.connection().prepare("SELECT 1 FROM runs WHERE run_key = ?1");
  query.bindText(1, runKey);
  return query.step();
}

// The downloads of each file that the board's history holds or that wait
// for it in kestrel.run. A run killed after recording and before removing
// kestrel.run leaves a record there that the history holds already (the
// next run's recording of it changes nothing): it counts once. A run
// killed between putting its tally in place and its marker leaves its
// record staged in kestrel.run.new, which the next run puts in place:
// with committed, it counts too.
NameCounts historyCounts(const TempDir& board, bool committed = true) {
  NameCounts counts;
  HistoryDatabase history;
  const bool kept = std::filesystem::exists(board.file("keshist.db"));
  if (kept) {
    const HistoryStatus opened =
        history.open(board.file("keshist.db"), HistoryDatabase::Use::kRead);
    EXPECT_TRUE(opened.isOk()) << historyFailureLine(opened);
    std::vector<TopRow> rows;
    EXPECT_TRUE(HistoryReader(history).top(TopList::kFiles, {}, 0, rows).isOk());
    for (const TopRow& row : rows) counts[row.name] += row.count;
  }
  std::string waiting = readFile(board.file("kestrel.run"));
  const std::string staged = readFile(board.file("kestrel.run.new"));
  // The staged file holds what kestrel.run held, then the run's own.
  if (committed && staged != "<missing>") waiting = staged;
  if (waiting != "<missing>") {
    const auto records = decodeRunRecords(waiting);
    EXPECT_TRUE(records) << "kestrel.run does not read back";
    for (const RunRecord& record : records.value_or(std::vector<RunRecord>{})) {
      if (kept && isRecorded(history, record.runKey)) continue;
      for (const RecordedDownload& download : record.downloads) counts[download.fileName] += 1;
    }
  }
  return counts;
}

// The history's files of the board, to put back with the tally.
struct HistoryFiles {
  std::string database;
  std::string waiting;
};

HistoryFiles historyFilesIn(const TempDir& board) {
  return {readFile(board.file("keshist.db")), readFile(board.file("kestrel.run"))};
}

void putBack(const TempDir& board, const std::string& name, const std::string& bytes) {
  std::filesystem::remove(board.file(name));
  if (bytes != "<missing>") writeFile(board.file(name), bytes);
}

// The rows files of the board begin with the rows of the pass state of
// outcome: a run appends after them and cuts away what a killed run had
// appended.
bool rowsHoldThoseOf(const TempDir& board, const Outcome& outcome) {
  for (const auto& [file, rows] : outcome.rows) {
    const std::string got = readFile(board.file(file));
    if (rows == "<missing>" ? got != "<missing>" : !got.starts_with(rows)) return false;
  }
  return true;
}

// The board as the uninterrupted run before this stage's left it.
void restore(const TempDir& board, const Outcome& before, const HistoryFiles& history) {
  for (const char* staged :
       {"kestally.new", "kestally.tmp", "kestrel.new", "kestrel.chk", "kestrel.pos.new",
        "kestrel.pas.new", "kestrel.ura.new", "kestrel.urp.new", "kestrel.bul.new",
        "kestrel.run.new", "keshist.db-wal", "keshist.db-shm", "keshist.db-journal"}) {
    std::remove(board.file(staged).c_str());
  }
  // The temporary files of a file being replaced when the kill came.
  for (const auto& entry : std::filesystem::directory_iterator(board.path())) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".") && name.find(".kes-") != std::string::npos)
      std::filesystem::remove(entry.path());
  }
  writeFile(board.file("kestally.dat"), before.tally);
  writeFile(board.file("kestrel.dat"), before.marker);
  writeFile(board.file("kestrel.pos"), before.position);
  putBack(board, "kestrel.pas", before.passState);
  for (const auto& [file, rows] : before.rows) putBack(board, file, rows);
  putBack(board, "keshist.db", history.database);
  putBack(board, "kestrel.run", history.waiting);
}

struct KillCounts {
  int kills = 0;         // runs that the kill ended
  int finished = 0;      // runs that ended before their kill
  int oldState = 0;      // kills that left the tally before the run
  int newState = 0;      // ... the tally after it
  int markerBehind = 0;  // ... the new tally with the old marker (staged)
  int wholeRuns = 0;     // uninterrupted runs checked after a kill
};

TEST(KillAtRandom, EveryKilledRunIsCountedOnceByTheNextWholeRun) {
  TempDir twin, board;
  for (const TempDir* dir : {&twin, &board}) writeBoard(dir->path(), stageLog(0), 50);
  std::vector<Outcome> want;
  for (int stage = 0; stage < 3; ++stage) {
    writeFile(twin.file("CALLERS.LOG"), stageLog(stage));
    const double started = monotonicSeconds();
    ASSERT_EQ(runChild(kestrelIn(twin)).exitCode, 0);
    if (stage == 0) std::cout << "[ run      ] " << monotonicSeconds() - started << " s\n";
    want.push_back(outcomeIn(twin));
  }
  ASSERT_EQ(runChild(kestrelIn(board)).exitCode, 0);
  ASSERT_EQ(historyCounts(board), tallyCounts(readFile(board.file("kestally.dat"))))
      << "the first run";

  std::mt19937 random(20261222);
  KillCounts counts;
  for (int stage = 1; stage < 3; ++stage) {
    writeFile(board.file("CALLERS.LOG"), stageLog(stage));
    const Outcome& before = want[static_cast<size_t>(stage - 1)];
    const Outcome& after = want[static_cast<size_t>(stage)];
    const HistoryFiles historyBefore = historyFilesIn(board);
    // How long a whole run over this log takes here, to spread the kills.
    TempDir timing;
    writeBoard(timing.path(), stageLog(stage), 50);
    writeFile(timing.file("kestally.dat"), before.tally);
    writeFile(timing.file("kestrel.dat"), before.marker);
    writeFile(timing.file("kestrel.pos"), before.position);
    putBack(timing, "kestrel.pas", before.passState);
    for (const auto& [file, rows] : before.rows) putBack(timing, file, rows);
    const double started = monotonicSeconds();
    ASSERT_EQ(runChild(kestrelIn(timing)).exitCode, 0);
    // The estimate shrinks whenever a run ends before its kill: the timed
    // run may have been slowed by whatever else the machine was doing.
    double runSeconds = monotonicSeconds() - started;

    int stageKills = 0;
    int newStates = 0;
    for (int attempt = 0; stageKills < kKillsPerGrownStage && attempt < 4 * kKillsPerGrownStage;
         ++attempt) {
      // Half anywhere in the run, half around its end, where the tally
      // and the marker are put in place.
      std::uniform_real_distribution<double> share(0.0, 1.0);
      const double at = attempt % 2 == 0 ? share(random) : 0.6 + 0.4 * share(random);
      Child child(kestrelIn(board));
      sleepSeconds(at * runSeconds);
      child.kill();
      const ChildResult result = child.wait();
      // The lock is held until the programs it started are gone too.
      waitForFreeRunLock(board.path());
      if (result.signal == 0) {
        ++counts.finished;
        runSeconds *= kShorterEstimate;
      } else {
        ++counts.kills;
        ++stageKills;
      }
      const std::string tally = readFile(board.file("kestally.dat"));
      const std::string marker = readFile(board.file("kestrel.dat"));
      const std::string position = positionWithoutFileNumbers(readFile(board.file("kestrel.pos")));
      const std::string beforePosition = positionWithoutFileNumbers(before.position);
      const std::string afterPosition = positionWithoutFileNumbers(after.position);
      const std::string passState = readFile(board.file("kestrel.pas"));
      ASSERT_TRUE(tally == before.tally || tally == after.tally)
          << "stage " << stage << ", kill at " << at << " of the run: a tally of " << tally.size()
          << " bytes, neither the old nor the new";
      ASSERT_TRUE(marker == before.marker || marker == after.marker)
          << "stage " << stage << ": marker " << marker;
      ASSERT_TRUE(position == beforePosition || position == afterPosition)
          << "stage " << stage << ": position " << position;
      ASSERT_TRUE(passState == before.passState || passState == after.passState)
          << "stage " << stage << ": a pass state of " << passState.size()
          << " bytes, neither the old nor the new";
      // The pass state goes with its position: the new one is in place or
      // staged once the new position is.
      ASSERT_TRUE(passState == after.passState || position != afterPosition ||
                  readFile(board.file("kestrel.pas.new")) == after.passState)
          << "stage " << stage << ": the new position without its pass state";
      // The rows that a pass state in place or staged names are whole on
      // disk (flushed before the state was staged).
      ASSERT_TRUE(rowsHoldThoseOf(board, passState == after.passState ? after : before))
          << "stage " << stage << ": uploads rows that the pass state in place does not name";
      ASSERT_TRUE(readFile(board.file("kestrel.pas.new")) != after.passState ||
                  rowsHoldThoseOf(board, after))
          << "stage " << stage << ": a staged pass state without its rows";
      ASSERT_EQ(historyCounts(board, tally == after.tally), tallyCounts(tally))
          << "stage " << stage << ", kill at " << at << ": the history's downloads";
      // Between the two renames of the commit's end the new position stands
      // beside the old marker, with the new marker staged.
      ASSERT_TRUE(marker == after.marker || position != afterPosition ||
                  readFile(board.file("kestrel.new")) == after.marker)
          << "stage " << stage << ": the new position beside the old marker, none staged";
      if (result.signal != 0) {
        if (tally == before.tally) ++counts.oldState;
        if (tally == after.tally) ++counts.newState;
        if (tally == after.tally && marker == before.marker) ++counts.markerBehind;
      }
      if (tally != after.tally || marker != after.marker || position != afterPosition ||
          passState != after.passState || !rowsHoldThoseOf(board, after))
        continue;
      // One in four of these is checked by a whole run (the board holds
      // no more to count, so it must give the same); the others go back
      // at once, to spend the time on kills.
      if (++newStates % 4 == 0) {
        const ChildResult whole = runChild(kestrelIn(board));
        ASSERT_EQ(whole.exitCode, 0) << whole.output;
        ++counts.wholeRuns;
        expectOutcome(board, after, "stage " + std::to_string(stage) + " after a kill");
        ASSERT_EQ(historyCounts(board), tallyCounts(after.tally)) << "a whole run after a kill";
      }
      restore(board, before, historyBefore);
    }
    EXPECT_EQ(stageKills, kKillsPerGrownStage) << "runs ended before their kill";

    const ChildResult whole = runChild(kestrelIn(board));
    ASSERT_EQ(whole.exitCode, 0) << whole.output;
    expectOutcome(board, after, "stage " + std::to_string(stage) + " at its end");
    EXPECT_EQ(historyCounts(board), tallyCounts(after.tally)) << "stage " << stage;
    EXPECT_FALSE(std::filesystem::exists(board.file("kestrel.run"))) << "a run left waiting";
  }
  std::cout << "[ kills    ] " << counts.kills << " runs killed (" << counts.finished
            << " ended first); the kill left the old tally " << counts.oldState
            << " times, the new one " << counts.newState << " times (" << counts.markerBehind
            << " with its marker still staged); " << counts.wholeRuns
            << " whole runs after them gave the uninterrupted tally, marker and bulletins\n";
}

// A first run is staged like a later run: killed anywhere, it leaves no
// tally, or the whole one (sorted or not yet) with its marker and position
// in place or staged. The next run then gives the tally of a first run
// that was never interrupted: it is a first run again, or it settles what
// was staged and counts nothing more.
// The records of a tally in name order: a kill may find the whole tally
// before or after it was sorted.
std::vector<std::string> recordsInNameOrder(const std::string& tally) {
  std::vector<std::string> records;
  constexpr size_t kSize = TallyRecord::kSize;
  for (size_t at = 0; at + kSize <= tally.size(); at += kSize)
    records.push_back(tally.substr(at, kSize));
  std::sort(records.begin(), records.end());
  return records;
}

TEST(KillAtRandom, FirstRunLeavesNoTallyOrTheWholeOne) {
  TempDir twin;
  writeBoard(twin.path(), stageLog(1), 50);
  const double started = monotonicSeconds();
  ASSERT_EQ(runChild(kestrelIn(twin)).exitCode, 0);
  double runSeconds = monotonicSeconds() - started;  // shrinks as in the test above
  const Outcome whole = outcomeIn(twin);

  std::mt19937 random(93);
  int kills = 0, none = 0, counted = 0;
  for (int attempt = 0; kills < 20 && attempt < 80; ++attempt) {
    TempDir board;
    writeBoard(board.path(), stageLog(1), 50);
    Child child(kestrelIn(board));
    // Most kills near the end, where the tally is put in place.
    std::uniform_real_distribution<double> share(0.0, 1.0);
    const double at = attempt % 2 == 0 ? share(random) : 0.6 + 0.4 * share(random);
    sleepSeconds(at * runSeconds);
    child.kill();
    const bool killed = child.wait().signal != 0;
    waitForFreeRunLock(board.path());
    if (!killed) {
      runSeconds *= kShorterEstimate;
      continue;
    }
    ++kills;
    const std::string tally = readFile(board.file("kestally.dat"));
    const std::string marker = readFile(board.file("kestrel.dat"));
    const bool isWhole = recordsInNameOrder(tally) == recordsInNameOrder(whole.tally);
    ASSERT_TRUE(tally == "<missing>" || isWhole) << "a tally of " << tally.size() << " bytes";
    ASSERT_TRUE(marker == "<missing>" || (marker == whole.marker && isWhole))
        << "marker " << marker << " beside a tally of " << tally.size() << " bytes";
    (isWhole ? counted : none) += 1;
    ASSERT_EQ(historyCounts(board, tally != "<missing>"), tallyCounts(tally))
        << "a first run killed at " << at;
    const ChildResult next = runChild(kestrelIn(board));
    ASSERT_EQ(next.exitCode, 0) << next.output;
    expectOutcome(board, whole, "the run after a first run killed at " + std::to_string(at));
    ASSERT_EQ(historyCounts(board), tallyCounts(whole.tally)) << "after a first run killed";
  }
  EXPECT_EQ(kills, 20);
  std::cout << "[ kills    ] " << kills << " first runs killed: " << none << " left no tally, "
            << counted << " the whole first tally\n";
}

}  // namespace
}  // namespace kestrel::hardening
