// The download tally over several runs in one directory: which download
// lines are tallied, the names taken from them, the counts and the total,
// and the resume marker that links one run to the next.
#include "kestrel/tally_keeper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "board/state_files.h"
#include "kestrel/caller_log_pass.h"
#include "kestrel/test_tally_run.h"
#include "platform/files.h"

namespace kestrel {
namespace {

using namespace kestrel::testing;

// Each test runs in a fresh directory, as kestrel runs in the board's.
class DownloadTallyRuns : public kestrel::testing::InScratchDirectory {
 protected:
  // Reads the committed file back from disk, so a test sees what the next run would load and not
  // the keeper's memory.
  std::vector<NameCount> tally() const { return tallyOf(readFile(kTallyFile)); }
  std::string marker() const { return readFile(kMarkerFile); }
};

// Callers first..last, caller n downloading F<n % 3>.ZIP.
std::string callers(int first, int last) {
  std::string log;
  for (int n = first; n <= last; ++n) {
    log += callerRecord(std::to_string(n)) + downloadLine("F" + std::to_string(n % 3) + ".ZIP");
  }
  return log;
}

// Here names is indexed by remainder, so entry 0 must be F0.ZIP and there must be at least three
// entries.
std::vector<NameCount> countsOf(int first, int last, std::vector<NameCount> names) {
  for (int n = first; n <= last; ++n) names[static_cast<size_t>(n % 3)].count++;
  return names;
}
// New names are appended as they are first counted. Callers 1, 2 and 3 download F1, F2 and F0, so
// that is the order in the file. This holds only for ranges starting at a caller such as 1, whose
// remainder is 1.
std::vector<NameCount> fileOrder(const std::vector<NameCount>& byRemainder) {
  return {byRemainder[1], byRemainder[2], byRemainder[0]};
}
// Names with a count of zero stay in the list, so the range must hold at least three callers: the
// tally has no record for a name nobody downloaded.
std::vector<NameCount> expected(int first, int last) {
  return fileOrder(countsOf(first, last, {{"F0.ZIP", 0}, {"F1.ZIP", 0}, {"F2.ZIP", 0}}));
}

// The second log repeats the first 120 callers in front of the new ones, so counting from its
// start again would show up as 255 instead of 135.
TEST_F(DownloadTallyRuns, SecondRunOverTheGrownLogTalliesOnlyTheNewCallers) {
  const std::string log = logStart() + callers(1, 120);
  EXPECT_FALSE(runTally(log).writeFailed);
  EXPECT_EQ(tally(), expected(1, 120));
  EXPECT_EQ(marker(), "120\r\n");

  const auto second = runTally(log + callers(121, 135));
  EXPECT_FALSE(second.writeFailed);
  EXPECT_EQ(tally(), expected(1, 135));
  EXPECT_EQ(second.downloadTotal, 135);
  EXPECT_EQ(marker(), "135\r\n");
  // A finished commit leaves none of its working files behind.
  EXPECT_FALSE(fileExists(kWorkingTallyFile));
  EXPECT_FALSE(fileExists(kPendingMarkerFile));
  EXPECT_FALSE(fileExists(kMarkerCheckFile));
}

// The files are compared byte by byte, and the total of 9 comes from the stored tally alone, three
// names with 3 each.
TEST_F(DownloadTallyRuns, UnchangedLogTalliesNothing) {
  const std::string log = logStart() + callers(1, 9);
  runTally(log);
  const std::string before = readFile(kTallyFile);
  const auto again = runTally(log);
  EXPECT_EQ(readFile(kTallyFile), before);
  EXPECT_EQ(again.downloadTotal, 9);
  EXPECT_EQ(marker(), "9\r\n");
}

// Two configurations with one set of kept files: the run of the second
// board stops, names both logs, and changes nothing; the first board
// goes on as before.
TEST_F(DownloadTallyRuns, KeptFilesOfAnotherBoardsLogStopTheRun) {
  runTally(logStart() + callers(1, 3));
  const auto tallyBefore = readFile(kTallyFile);
  const auto positionBefore = readFile(kPositionFile);
  std::string configuration = readFile(kTallyRunConfiguration);
  configuration.replace(configuration.find("CALLERS.LOG"), 11, "other/B.LOG");
  std::filesystem::create_directory("other");
  writeFile("other/B.LOG", logStart() + callers(1, 5));
  writeFile("B.CFG", configuration);
  ScreenConsole console;
  const RunOutcome other = runBoard({.configurationPath = "B.CFG"}, console);
  EXPECT_EQ(other.exitCode, 1);
  EXPECT_NE(console.screen().textAt(1, 7, 80).find("The kept files here belong to the caller log "
                                                   "CALLERS.LOG, not to other/B.LOG"),
            std::string::npos)
      << console.screen().textAt(1, 7, 80);
  EXPECT_EQ(readFile(kTallyFile), tallyBefore);
  EXPECT_EQ(readFile(kPositionFile), positionBefore);
  // Moved on purpose: without the position, the marker caller decides.
  removeFile(kPositionFile);
  ScreenConsole moved;
  EXPECT_EQ(runBoard({.configurationPath = "B.CFG"}, moved).exitCode, 0);
  EXPECT_NE(readFile(kPositionFile).find("other/B.LOG"), std::string::npos);
}

// A sort that was asked for and did not happen (kesorder missing, killed
// or failed) is named, the tally is committed in its order, and the run
// ends with exit code 1.
TEST_F(DownloadTallyRuns, ASortThatDidNotHappenIsNamedAndTheTallyCommittedInItsOrder) {
  writeTallyBoard(logStart() + callerRecord("1") + downloadLine("Z.ZIP") + downloadLine("A.ZIP"));
  ScreenConsole console;
  const RunOutcome outcome = runBoard(
      {.configurationPath = kTallyRunConfiguration,
       .sort = true,
       .sorter = [](const std::string&) { return std::string("kesorder was ended by signal 9"); }},
      console);
  EXPECT_EQ(outcome.exitCode, 1);
  EXPECT_EQ(tally(), (std::vector<NameCount>{{"Z.ZIP", 1}, {"A.ZIP", 1}}));
  EXPECT_NE(console.screen().textAt(1, 7, 80).find(
                "The download tally was not sorted: kesorder was ended by signal 9"),
            std::string::npos)
      << console.screen().textAt(1, 7, 80);
  EXPECT_TRUE(fileExists(kPositionFile));
}

// The DOS text ends at a Ctrl-Z; a run that finds text after it says where
// and how much, keeps its position at the Ctrl-Z and ends with exit code 1.
TEST_F(DownloadTallyRuns, TextAfterACtrlZIsNamedAndWaits) {
  runTally(logStart() + callers(1, 2));
  const auto before = tally();
  const std::string log = logStart() + callers(1, 2) + "\x1a" + callers(3, 3);
  const auto run = runTally(log);
  EXPECT_TRUE(run.writeFailed);
  const std::string message =
      "CALLERS.LOG: a Ctrl-Z at byte " + std::to_string(log.find('\x1a')) + " ends its text; " +
      std::to_string(log.size() - log.find('\x1a') - 1) + " bytes after it are not read";
  EXPECT_NE(run.screen.textAt(1, 7, 80).find(message.substr(0, 60)), std::string::npos)
      << run.screen.textAt(1, 7, 80);
  EXPECT_EQ(tally(), before);
}

// Neither a marker that names a caller nor a position: the run cannot
// tell which downloads were counted, says so, and changes no kept file,
// so that a restored kestrel.dat still finds what it had.
TEST_F(DownloadTallyRuns, NoMarkerAndNoPositionInALaterRunTallyNothingAndChangeNothing) {
  for (const char* markerText : {"", "0\r\n", "\r\n"}) {
    std::filesystem::remove(kMarkerFile);
    if (*markerText != '\0') writeFile(kMarkerFile, markerText);
    writeFile(kTallyFile, tallyBytes({{"OLD.ZIP", 4}}));
    const auto run = runTally(logStart() + callers(1, 5));
    EXPECT_EQ(tally(), (std::vector<NameCount>{{"OLD.ZIP", 4}})) << markerText;
    EXPECT_EQ(run.downloadTotal, 4) << markerText;
    EXPECT_TRUE(run.writeFailed) << markerText;
    EXPECT_EQ(run.screen.textAt(1, 7, 80).find(kResumeUnknownMessage) != std::string::npos, true)
        << run.screen.textAt(1, 7, 80);
    EXPECT_EQ(readFile(kMarkerFile), *markerText != '\0' ? markerText : "<missing>");
    EXPECT_FALSE(fileExists(kPositionFile)) << markerText;
    EXPECT_FALSE(fileExists(kWorkingTallyFile)) << markerText;
  }
}

// The log was rotated: the new one holds no caller numbered as the marker,
// and its callers above the marker are the ones not yet counted.
TEST_F(DownloadTallyRuns, RotatedLogWithoutTheMarkerCallerTalliesTheCallersAboveIt) {
  // This run leaves marker 5 and a position in the old log. The next log does not match that
  // position, so callers 6 to 8 are held apart until the end of the pass shows that no caller 5
  // occurs.
  runTally(logStart() + callers(1, 5));
  const auto rotated = runTally(logStart() + callers(6, 8));
  EXPECT_EQ(rotated.rule, ResumeRule::kMarkerOrRotation);
  EXPECT_EQ(tally(), expected(1, 8));
  EXPECT_EQ(rotated.downloadTotal, 8);
  EXPECT_EQ(marker(), "8\r\n");
}

// The missing tally makes this a first run, so callers 1 and 2 count although they stand before
// the marker's caller. F0.ZIP was downloaded by callers 3 and 6 and ends with 1.
TEST_F(DownloadTallyRuns, FirstRunWithAnOldMarkerSkipsOnlyThatCaller) {
  writeFile(kMarkerFile, "3\r\n");
  runTally(logStart() + callers(1, 6));
  std::vector<NameCount> want = countsOf(1, 6, {{"F0.ZIP", 0}, {"F1.ZIP", 0}, {"F2.ZIP", 0}});
  want[0].count--;  // caller 3 downloaded F0.ZIP
  EXPECT_EQ(tally(), fileOrder(want));
}

// The tally file only has to exist to make this a later run, and without a position the marker
// rule applies. Counting is off until the first caller 7, which drops BEFORE.ZIP; the second
// caller 7 is skipped by its number, and caller 9 counts again.
TEST_F(DownloadTallyRuns, LinesOfTheMarkerCallerAndOfRepeatsOfItsNumberAreSkipped) {
  writeFile(kTallyFile, "");
  writeFile(kMarkerFile, "7\r\n");
  const std::string log = logStart() + downloadLine("BEFORE.ZIP") + callerRecord("7") +
                          downloadLine("SEVEN.ZIP") + callerRecord("8") +
                          downloadLine("EIGHT.ZIP") + callerRecord("7") +
                          downloadLine("SEVEN.ZIP") + callerRecord("9") + downloadLine("NINE.ZIP");
  runTally(log);
  EXPECT_EQ(tally(), (std::vector<NameCount>{{"EIGHT.ZIP", 1}, {"NINE.ZIP", 1}}));
}

// This is the rule of a first run. In a later run over another log, lines before the first caller
// may be the rest of the marker caller's call and can count.
TEST_F(DownloadTallyRuns, DownloadBeforeTheFirstCallerIsNeverTallied) {
  runTally(logStart() + downloadLine("EARLY.ZIP") + callerRecord("1") + downloadLine("LATE.ZIP"));
  EXPECT_EQ(tally(), (std::vector<NameCount>{{"LATE.ZIP", 1}}));
}

// One first run over a single caller's lines: the records and the total.
struct LineCase {
  const char* what;
  std::string lines;
  std::vector<NameCount> tally;
  // Kept apart from the tally because the two can differ: a line without a backslash adds only to
  // the total, a marked line only to its file.
  int32_t total;
};

// The case with a zero byte gives its length of 28, since a plain C string would end at that byte
// and lose the line end.
TEST_F(DownloadTallyRuns, WhatEachDownloadLineTallies) {
  const LineCase cases[] = {
      {"marked line counts for the file only",
       "  Downloaded >> C:\\FILES\\GAME.ZIP\n" + downloadLine("GAME.ZIP"),
       {{"GAME.ZIP", 2}},
       1},
      {"no backslash adds to the total only", "     10:01  Downloaded GAME.ZIP\n", {}, 1},
      {"case makes two names",
       downloadLine("GAME.ZIP") + downloadLine("game.zip") + downloadLine("GAME.ZIP"),
       {{"GAME.ZIP", 2}, {"game.zip", 1}},
       3},
      {"the last backslash counts",
       "  Downloaded C:\\A\\B.ZIP and D:\\X\\C.ZIP now\n",
       {{"C.ZIP", 1}},
       1},
      {"name up to the line end", "  Downloaded C:\\F\\END.ZIP\n", {{"END.ZIP", 1}}, 1},
      {"name ends at a zero byte",
       std::string("  Downloaded C:\\F\\NUL.ZIP\0X\n", 28),
       {{"NUL.ZIP", 1}},
       1},
      {"backslash at the end gives an empty name",
       "  Downloaded C:\\FILES\\\n" + downloadLine(""),
       {{"", 2}},
       2},
      {"12 characters", downloadLine("ABCDEFGH.ZIP"), {{"ABCDEFGH.ZIP", 1}}, 1},
      {"13 characters kept whole and matched on 13 bytes",
       downloadLine("ABCDEFGHI.ZIP") + downloadLine("ABCDEFGHI.ZI"),
       {{"ABCDEFGHI.ZIP", 1}, {"ABCDEFGHI.ZI", 1}},
       2},
      {"longer names cut to 13",
       downloadLine("ABCDEFGHIJ.ZIP") + downloadLine("ABCDEFGHIJ.ZIX"),
       {{"ABCDEFGHIJ.ZI", 2}},
       2},
  };
  for (const auto& c : cases) {
    // Both files must go before each case. A tally left over would add its counts, and a marker of
    // 1 from the case before would make even a first run skip caller 1, the only caller here.
    removeFile(kTallyFile);
    removeFile(kMarkerFile);
    const auto run = runTally(logStart() + callerRecord("1") + c.lines);
    EXPECT_EQ(tally(), c.tally) << c.what;
    EXPECT_EQ(run.downloadTotal, c.total) << c.what;
  }
}

// B.ZIP goes from 32766 to 32767 with its first download and stays there with the second. The
// total takes all three downloads, also those the full counts could not hold: 98300 + 3 = 98303.
TEST_F(DownloadTallyRuns, CountsStopAt32767AndTheTotalGoesOnIn32Bits) {
  writeFile(kTallyFile, tallyBytes({{"A.ZIP", 32767}, {"B.ZIP", 32766}, {"C.ZIP", 32767}}));
  writeFile(kMarkerFile, "1\r\n");
  const auto run = runTally(logStart() + callerRecord("1") + callerRecord("2") +
                            downloadLine("A.ZIP") + downloadLine("B.ZIP") + downloadLine("B.ZIP"));
  EXPECT_EQ(tally(),
            (std::vector<NameCount>{{"A.ZIP", 32767}, {"B.ZIP", 32767}, {"C.ZIP", 32767}}));
  EXPECT_EQ(run.downloadTotal, 32767 * 2 + 32766 + 3);
}

// Stored counts are signed, so the sum is 5 - 2 = 3. It must be made at the end of the pass when
// no download line has caused it earlier.
TEST_F(DownloadTallyRuns, TotalIsSummedAlsoWithoutAnyDownloadLine) {
  writeFile(kTallyFile, tallyBytes({{"A.ZIP", 5}, {"B.ZIP", -2}}));
  EXPECT_EQ(runTally(logStart() + callerRecord("1")).downloadTotal, 3);
}

// The marker file is written even when no caller was met, holding just its line end.
TEST_F(DownloadTallyRuns, LogWithoutCallersStoresAnEmptyMarker) {
  runTally(logStart());
  EXPECT_EQ(marker(), "\r\n");
  EXPECT_EQ(tally(), std::vector<NameCount>{});
}

// A record takes 15 bytes, 13 for the name and 2 for the count. The 7 bytes left over are dropped
// on loading, so the record of B.ZIP follows A.ZIP directly and stays aligned.
TEST_F(DownloadTallyRuns, PartialRecordOfADamagedTallyIsDropped) {
  writeFile(kTallyFile, tallyBytes({{"A.ZIP", 5}}) + "PARTIAL");
  writeFile(kMarkerFile, "1\r\n");
  runTally(logStart() + callerRecord("1") + callerRecord("2") + downloadLine("B.ZIP"));
  EXPECT_EQ(readFile(kTallyFile), tallyBytes({{"A.ZIP", 5}, {"B.ZIP", 1}}));
}

// The name is matched only up to its zero byte, so A.ZIP finds this record. Only the count, low
// byte first, changes from 5 to 6; the seven bytes after the zero are written back as read. The
// length of 15 is given because the string holds zero bytes.
TEST_F(DownloadTallyRuns, RecordBytesAfterTheNameZeroAreKept) {
  const std::string old = std::string("A.ZIP\0junkjun\x05\x00", 15);
  writeFile(kTallyFile, old);
  writeFile(kMarkerFile, "1\r\n");
  runTally(logStart() + callerRecord("1") + callerRecord("2") + downloadLine("A.ZIP"));
  EXPECT_EQ(readFile(kTallyFile), std::string("A.ZIP\0junkjun\x06\x00", 15));
}

// The marker is read even with the tally off, which is how prepare is called here.
TEST_F(DownloadTallyRuns, MarkerLineIsCutAt50Characters) {
  const std::string number(60, '9');
  writeFile(kMarkerFile, number + "\r\n");
  TallyKeeper keeper;
  StringSource log("");
  ASSERT_TRUE(keeper.prepare(false, log, "CALLERS.LOG").isOk());
  EXPECT_EQ(keeper.markerText(), std::string(50, '9'));
}

TEST_F(DownloadTallyRuns, UnreadableOrUncreatableFilesStopTheRun) {
  // A directory in the file's place makes opening it fail. With a tally present, the stop names
  // the working copy and the tally keeps its bytes.
  std::filesystem::create_directory(kWorkingTallyFile);
  writeFile(kTallyFile, tallyBytes({{"A.ZIP", 5}}));
  const auto blocked = runTally(logStart());
  EXPECT_TRUE(blocked.stopped);
  EXPECT_EQ(blocked.stopPath, kWorkingTallyFile);
  EXPECT_EQ(readFile(kTallyFile), tallyBytes({{"A.ZIP", 5}}));

  std::filesystem::remove(kWorkingTallyFile);
  removeFile(kTallyFile);
  // The path exists, so this is no first run, but it cannot be read as a file.
  std::filesystem::create_directory(kTallyFile);
  const auto unreadable = runTally(logStart());
  EXPECT_TRUE(unreadable.stopped);
  EXPECT_EQ(unreadable.stopPath, kTallyFile);

  // A first run checks that the directory takes its working copy, and
  // names the tally it would make.
  std::filesystem::remove(kTallyFile);
  std::filesystem::create_directory(kWorkingTallyFile);
  const auto first = runTally(logStart() + callers(1, 2));
  EXPECT_TRUE(first.stopped);
  EXPECT_EQ(first.stopPath, kTallyFile);
  EXPECT_FALSE(fileExists(kTallyFile));
  EXPECT_FALSE(fileExists(kMarkerFile));
}

// A resume position that is not one this version wrote is no position:
// the caller-number rule decides, as it did before there were positions.
TEST_F(DownloadTallyRuns, ADamagedPositionFallsBackToTheMarkerRule) {
  const std::string log = logStart() + callers(1, 5);
  runTally(log);
  for (const std::string& damaged : {std::string("KESPOS1 12"), std::string("junk\r\n"),
                                     std::string(300, '9'), std::string("")}) {
    // Written anew in each round, because every successful run stores a good position again. The
    // first round counts callers 6 and 7 and moves the marker to 7; the later rounds find caller 7
    // last and add nothing.
    writeFile(kPositionFile, damaged);
    const auto run = runTally(log + callers(6, 7));
    EXPECT_FALSE(run.stopped) << damaged;
    EXPECT_EQ(run.rule, ResumeRule::kMarkerCaller) << damaged;
  }
  EXPECT_EQ(tally(), expected(1, 7));
}

// A last line that the host is still writing (no line end yet) counts for
// nothing, and the stored position is its start; the next run over the
// log grown reads it whole and counts it once. Only the last part of a
// long line is held back; a Ctrl-Z ends a line as its end does.
TEST_F(DownloadTallyRuns, AnUnfinishedLastLineWaitsForTheNextRun) {
  std::string longStart = "     10:01  Downloaded C:\\FILES\\LONG.ZIP ";
  // Filled to exactly the length limit, so this part is handed over as a line of its own and
  // LONG.ZIP counts at once. What follows starts a new part, the only one held back.
  longStart.resize(kCallerLogLineLimit, 'x');
  const struct {
    const char* what;
    std::string last;  // the log's end at the first run
    std::string rest;  // what the host writes after it
    size_t heldFrom;   // where in last the unfinished part starts
    std::vector<NameCount> first, second;
  } cases[] = {
      {"cut in the name",
       "     10:02  Downloaded C:\\FILES\\GA",
       "ME.ZIP with Zmodem\n",
       0,
       {{"ONE.ZIP", 1}},
       {{"ONE.ZIP", 1}, {"GAME.ZIP", 1}}},
      {"cut before the line end",
       "     10:02  Downloaded C:\\FILES\\GAME.ZIP with Zmodem\r",
       "\n",
       0,
       {{"ONE.ZIP", 1}},
       {{"ONE.ZIP", 1}, {"GAME.ZIP", 1}}},
      {"last part of a long line",
       longStart + "  Downloaded C:\\FILES\\TA",
       "IL.ZIP\n",
       kCallerLogLineLimit,
       {{"ONE.ZIP", 1}, {"LONG.ZIP", 1}},
       {{"ONE.ZIP", 1}, {"LONG.ZIP", 1}, {"TAIL.ZIP", 1}}},
  };
  for (const auto& c : cases) {
    removeFile(kTallyFile);
    removeFile(kMarkerFile);
    removeFile(kPositionFile);
    const std::string before = logStart() + callerRecord("1") + downloadLine("ONE.ZIP");
    const auto first = runTally(before + c.last);
    EXPECT_EQ(tally(), c.first) << c.what;
    // Each name was downloaded once so far, so the number of names is also the total.
    EXPECT_EQ(first.downloadTotal, static_cast<int32_t>(c.first.size())) << c.what;
    const auto position = parsePosition(readFile(kPositionFile));
    ASSERT_TRUE(position) << c.what;
    EXPECT_EQ(position->offset, before.size() + c.heldFrom) << c.what;

    // The grown log still begins with the bytes of the first one, so the position matches and the
    // pass starts at the held-back part.
    const auto second = runTally(before + c.last + c.rest);
    EXPECT_EQ(second.rule, ResumeRule::kFromPosition) << c.what;
    EXPECT_EQ(tally(), c.second) << c.what;
    EXPECT_EQ(parsePosition(readFile(kPositionFile))->offset, (before + c.last + c.rest).size())
        << c.what;
  }
}

// No line end follows the Ctrl-Z, yet the line counts in this very run, and the Ctrl-Z does not
// become part of the name.
TEST_F(DownloadTallyRuns, ALastLineEndedByCtrlZIsWhole) {
  const std::string log = logStart() + callerRecord("1") + downloadLine("ONE.ZIP") +
                          "     10:02  Downloaded C:\\FILES\\LAST.ZIP\x1a";
  runTally(log);
  EXPECT_EQ(tally(), (std::vector<NameCount>{{"ONE.ZIP", 1}, {"LAST.ZIP", 1}}));
}

}  // namespace
}  // namespace kestrel
