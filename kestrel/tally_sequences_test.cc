// The tally over sequences of caller logs as a board really sees them:
// grown, rotated, emptied, cut from the front, restored from a backup, a
// caller still on line, a lost marker, a caller counter reset, a log that
// begins with a caller record, a line the host is still writing. After
// every sequence the tally must hold the true count: each download line
// of every log that ever existed counted exactly once. Every download in
// these logs is of a name of its own, so the true count is every name that
// ever stood in a log, once. The board's history, kept from the first
// run, must hold for each name as many downloads as the tally counts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/state_files.h"
#include "history/history_reader.h"
#include "kestrel/test_board.h"
#include "kestrel/test_tally_run.h"

namespace kestrel {
namespace {

using testing::TestBoard;

struct Caller {
  int number;
  std::vector<std::string> downloads;
};

const std::string kHeader = "Spitfire log opened on 01-04-93\r\n";

std::string callerText(const Caller& caller) {
  std::string text = "CALLER # " + std::to_string(caller.number) +
                     "\r\n   ANN BELL called at 10:00 on 01-05-93\r\n";
  for (const std::string& name : caller.downloads)
    text += "     10:01  Downloaded C:\\FILES\\" + name + " with Zmodem\r\n";
  return text;
}

// A download line of the caller on line at the moment, with no record of
// its own.
std::string downloadText(const std::string& name) {
  return "     10:14  Downloaded C:\\FILES\\" + name + " with Zmodem\r\n";
}

std::string logOf(const std::vector<Caller>& callers, const std::string& start = kHeader) {
  std::string log = start;
  for (const Caller& caller : callers) log += callerText(caller);
  return log;
}

// Callers first to last, each downloading a name of its own.
std::vector<Caller> manyCallers(int first, int last, const std::string& prefix) {
  std::vector<Caller> callers;
  for (int n = first; n <= last; ++n) callers.push_back({n, {prefix + std::to_string(n)}});
  return callers;
}

// One step of a sequence: what happens to the board before a run.
struct Step {
  std::function<void(TestBoard&)> change;
  int exitCode = 0;  // of the run after it: 1 for a run that must refuse
};

Step writeLog(std::string log) {
  return {[log](TestBoard& board) { board.write("CALLERS.LOG", log); }};
}
Step appendLog(std::string more) {
  return {
      [more](TestBoard& board) { board.write("CALLERS.LOG", board.read("CALLERS.LOG") + more); }};
}
Step writeFile(std::string name, std::string bytes) {
  return {[name, bytes](TestBoard& board) { board.write(name, bytes); }};
}
Step deleteFile(std::string name) {
  return {[name](TestBoard& board) { std::filesystem::remove(board.dir().file(name)); }};
}
Step both(Step first, Step second) {
  return {[first, second](TestBoard& board) {
    first.change(board);
    second.change(board);
  }};
}
Step nothing() {
  return {[](TestBoard&) {}};
}
// A step whose run refuses (exit code 1) and tallies nothing.
Step refused(Step step) {
  step.exitCode = 1;
  return step;
}
// The log renamed (the rotation script, logrotate without copytruncate,
// the host itself): the host makes a new one when it next writes.
Step renameLog(std::string to) {
  return {[to](TestBoard& board) {
    std::filesystem::rename(board.dir().file("CALLERS.LOG"), board.dir().file(to));
  }};
}
// Bytes that the host writes through a descriptor it still holds on the
// renamed log.
Step appendTo(std::string name, std::string more) {
  return {[name, more](TestBoard& board) { board.write(name, board.read(name) + more); }};
}
// The log written anew as a copy under its name, the old file kept
// beside it (as an editor leaves a backup): the same log, grown.
Step copyLogKeepingOld(std::string old, std::string more) {
  return {[old, more](TestBoard& board) {
    const std::string bytes = board.read("CALLERS.LOG");
    std::filesystem::rename(board.dir().file("CALLERS.LOG"), board.dir().file(old));
    board.write("CALLERS.LOG", bytes + more);
  }};
}

// The names of every download line in a log. A line that the host has
// written only up to its name so far is not yet one.
void collectNames(const std::string& log, std::set<std::string>& names) {
  const std::string mark = "Downloaded C:\\FILES\\";
  for (size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
    const size_t start = at + mark.size();
    const size_t end = log.find(' ', start);
    if (end != std::string::npos) names.insert(log.substr(start, end - start));
  }
}

// The downloads of each file name that the board's history recorded.
std::vector<testing::NameCount> historyDownloads(const TestBoard& board) {
  HistoryDatabase history;
  EXPECT_TRUE(
      history.open(board.dir().file(kDefaultHistoryFile), HistoryDatabase::Use::kRead).isOk());
  std::vector<TopRow> rows;
  EXPECT_TRUE(HistoryReader(history).top(TopList::kFiles, {}, 0, rows).isOk());
  std::vector<testing::NameCount> counts;
  for (const TopRow& row : rows) counts.push_back({row.name, static_cast<int>(row.count)});
  std::sort(counts.begin(), counts.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  return counts;
}

struct Sequence {
  const char* name;
  std::vector<Step> steps;      // each followed by a run
  bool withoutHistory = false;  // KESTREL_HISTORY=none: no recorded run to fall back on
};

TEST(TallySequences, EveryDownloadOfEveryLogIsCountedOnce) {
  const std::vector<Sequence> sequences = {
      {"a log that grows",
       {writeLog(logOf({{1, {"A1"}}, {2, {"A2"}}})), appendLog(callerText({3, {"A3"}})), nothing(),
        appendLog(callerText({4, {"A4", "A5"}}))}},
      {"a caller still on line during the run",
       {writeLog(logOf({{1, {"B1"}}, {2, {"B2"}}})),
        appendLog("     10:09  Downloaded C:\\FILES\\B3 with Zmodem\r\n"),
        appendLog("     10:12  Downloaded C:\\FILES\\B4 with Zmodem\r\n" +
                  callerText({3, {"B5"}}))}},
      {"a log rotated every night",
       {writeLog(logOf({{1, {"C1"}}, {2, {"C2"}}})), writeLog(logOf({{3, {"C3"}}, {4, {"C4"}}})),
        appendLog(callerText({5, {"C5"}})), writeLog(logOf({{6, {"C6"}}}))}},
      {"rotations while a caller is on line, and one such log put back",
       {writeLog(logOf({{1, {"M1"}}, {2, {"M2"}}})),
        writeLog(kHeader + downloadText("M3") + callerText({3, {"M4"}})),
        writeLog(kHeader + downloadText("M5") + callerText({4, {"M6"}})),
        writeLog(kHeader + downloadText("M3") + callerText({3, {"M4"}})),
        appendLog(callerText({5, {"M7"}}))}},
      {"a log emptied by the host, then written again",
       {writeLog(logOf({{1, {"D1"}}})), writeLog(""), writeLog(logOf({{2, {"D2"}}})),
        writeLog(kHeader), appendLog(callerText({3, {"D3"}}))}},
      {"a log cut from the front",
       {writeLog(logOf({{1, {"E1"}}, {2, {"E2"}}, {3, {"E3"}}, {4, {"E4"}}})),
        writeLog(logOf({{3, {"E3"}}, {4, {"E4"}}, {5, {"E5"}}})),
        appendLog(callerText({6, {"E6"}}))}},
      {"an older copy of the log restored from a backup",
       {writeLog(logOf({{1, {"F1"}}, {2, {"F2"}}})),
        writeLog(logOf({{1, {"F1"}}, {2, {"F2"}}, {3, {"F3"}}, {4, {"F4"}}})),
        writeLog(logOf({{1, {"F1"}}, {2, {"F2"}}})), appendLog(callerText({5, {"F5"}}))}},
      {"kestrel.dat deleted",
       {writeLog(logOf({{1, {"G1"}}})),
        both(deleteFile(kMarkerFile), appendLog(callerText({2, {"G2"}}))),
        appendLog(callerText({3, {"G3"}}))}},
      {"kestrel.dat and kestrel.pos both lost: the history tells where to resume",
       {writeLog(logOf({{1, {"L1"}}, {2, {"L2"}}})),
        both(both(deleteFile(kMarkerFile), deleteFile(kPositionFile)),
             appendLog(callerText({3, {"L3"}}))),
        appendLog(callerText({4, {"L4"}})),
        both(both(deleteFile(kMarkerFile), deleteFile(kPositionFile)),
             writeLog(logOf({{5, {"L5"}}})))}},
      {"the host's caller counter reset, so the marker's number recurs",
       {writeLog(logOf({{1, {"H1"}}, {2, {"H2"}}, {3, {"H3"}}})),
        appendLog(callerText({1, {"H4"}}) + callerText({2, {"H5"}}) + callerText({3, {"H6"}}) +
                  callerText({4, {"H7"}}))}},
      {"a log that begins with a caller record",
       {writeLog(logOf({{7, {"J1"}}, {8, {"J2"}}}, "")), appendLog(callerText({9, {"J3"}})),
        writeLog(logOf({{10, {"J4"}}}, ""))}},
      {"a run that meets a download line the host is still writing",
       {writeLog(logOf({{1, {"P1"}}}) + "     10:01  Downloaded C:\\FILES\\GA"),
        appendLog("ME.ZIP with Zmodem\r"), appendLog("\n" + callerText({2, {"P2"}}))}},
      {"a new board whose first log has no callers yet",
       {writeLog(kHeader), appendLog(callerText({1, {"K1"}})), appendLog(callerText({2, {"K2"}}))}},
      {"a log rotated by rename while the host writes: a line before and one right after it",
       {writeLog(logOf({{1, {"R1"}}, {2, {"R2"}}})),
        both(both(appendLog(downloadText("R3")), renameLog("CALLERS.LOG.1")),
             appendLog(downloadText("R4"))),
        appendLog(callerText({3, {"R5"}})), both(renameLog("CALLERS.LOG.2"), appendLog(kHeader)),
        appendLog(callerText({4, {"R6"}}))}},
      {"a line split across a rename, and a run while it is still being written",
       {writeLog(logOf({{1, {"S1"}}})),
        both(both(appendLog("     10:20  Downloaded C:\\FILES\\S2"), renameLog("CALLERS.LOG.1")),
             appendLog(kHeader + callerText({2, {"S3"}}))),
        appendTo("CALLERS.LOG.1", " with Zmodem\r\n"), appendLog(callerText({3, {"S4"}}))}},
      {"a call across a rotation by rename with runs in between",
       {writeLog(logOf({{1, {"T1"}}, {2, {"T2"}}})), renameLog("CALLERS.LOG.1"),
        appendLog(downloadText("T3")), appendLog(downloadText("T4")),
        appendLog(callerText({3, {"T5"}}))}},
      {"marker and position both lost, then the marker restored by hand",
       {writeLog(logOf({{1, {"V1"}}, {2, {"V2"}}})),
        refused(both(both(deleteFile(kMarkerFile), deleteFile(kPositionFile)),
                     appendLog(callerText({3, {"V3"}})))),
        both(writeFile(kMarkerFile, "2\r\n"), appendLog(callerText({4, {"V4"}})))},
       true},
      {"a trimmed log with a caller on line",
       {writeLog(logOf(manyCallers(1, 60, "Y"))),
        both(appendLog(downloadText("YLATE")),
             writeLog(logOf(manyCallers(20, 60, "Y")) + downloadText("YLATE"))),
        appendLog(callerText({61, {"Y61"}}))}},
      {"a Ctrl-Z in the middle of the log until the operator mends it",
       {writeLog(logOf({{1, {"W1"}}, {2, {"W2"}}})),
        refused(appendLog(std::string("\x1a") + callerText({3, {"W3"}}))),
        refused(appendLog(callerText({4, {"W4"}}))),
        {[](TestBoard& board) {
          std::string log = board.read("CALLERS.LOG");
          log.erase(log.find('\x1a'), 1);
          board.write("CALLERS.LOG", log);
        }},
        appendLog(callerText({5, {"W5"}}))}},
      {"a Ctrl-Z in a log renamed at a rotation",
       {writeLog(logOf({{1, {"X1"}}})),
        refused(both(both(appendLog("\x1a" + callerText({2, {"X2"}})), renameLog("CALLERS.LOG.1")),
                     appendLog(kHeader + callerText({3, {"X3"}})))),
        {[](TestBoard& board) {
          std::string log = board.read("CALLERS.LOG.1");
          log.erase(log.find('\x1a'), 1);
          board.write("CALLERS.LOG.1", log);
        }},
        appendLog(callerText({4, {"X4"}}))}},
      {"a log written anew as a copy, the old file kept beside it",
       {writeLog(logOf({{1, {"U1"}}, {2, {"U2"}}})),
        copyLogKeepingOld("CALLERS.LOG~", callerText({3, {"U3"}})),
        appendLog(callerText({4, {"U4"}}))}},
  };
  for (const Sequence& sequence : sequences) {
    if (sequence.withoutHistory) ::setenv("KESTREL_HISTORY", "none", 1);
    TestBoard board;
    board.setFile(2, "CALLERS.LOG");
    board.setFile(10, "DOWNLOAD.TXT");
    std::set<std::string> everName;
    int step = 0;
    for (const Step& s : sequence.steps) {
      s.change(board);
      // The log and every log renamed from it.
      for (const auto& entry : std::filesystem::directory_iterator(board.dir().path())) {
        if (entry.path().filename().string().rfind("CALLERS.LOG", 0) == 0)
          collectNames(board.read(entry.path().filename().string()), everName);
      }
      EXPECT_EQ(board.run("X"), s.exitCode) << sequence.name << ", run " << ++step;
    }
    std::vector<testing::NameCount> want;
    for (const std::string& name : everName) want.push_back({name, 1});
    std::vector<testing::NameCount> got = testing::tallyOf(board.read(kTallyFile));
    std::sort(got.begin(), got.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    EXPECT_EQ(got, want) << sequence.name;
    if (sequence.withoutHistory) {
      ::unsetenv("KESTREL_HISTORY");
      continue;
    }
    EXPECT_EQ(historyDownloads(board), got) << sequence.name;
    EXPECT_FALSE(std::filesystem::exists(board.dir().file(kWaitingRunsFile))) << sequence.name;
  }
}

}  // namespace
}  // namespace kestrel
