/*
 * Runs kestrel on test boards and checks the two statistics files and the message on row 13. The
 * first test feeds a log made by richLog and compares both files with the ones kept in testdata;
 * the other two use short logs and turn one form or both off. A board needs its log and its file
 * lines before run(), and its files and screen are read after it.
 */
#include "kestrel/statistics_bulletin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrel/test_board.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::TestBoard;

// A log line and how many times the rich log holds it.
struct Repeated {
  // Held without its line end, which richLog adds; the two leading spaces belong to the line.
  std::string line;
  int times;
};

// Every counter of the bulletin at its own value: rule k's line k times
// (the three extension rules all feed one counter, 66), 45 callers of
// whom 24 chose ANSI (21 mono users), 44 new users, 43 uploads.
const std::vector<Repeated> kRichLog = {
    {"  Non-Public msg entered at 10:01 to JOE", 1},
    {"  Public msg entered at 10:02", 2},
    {"  Message deleted at 10:03", 3},
    {"  Comment left for Sysop at 10:04", 4},
    {"  LAKOTA used at 10:05", 5},
    {"  Special message sent and erased!", 6},
    {"  Connected at 300 bps.", 7},
    {"  Connected at 1200 bps.", 8},
    {"  Connected at 2400 bps.", 9},
    {"  Connected at 4800 bps.", 10},
    {"  Connected at 9600 bps.", 11},
    {"  Connected at 7200 bps.", 12},
    {"  Connected at 14400 bps.", 13},
    {"  Connected at 19200 bps.", 14},
    {"  Connected at 38400 bps.", 15},
    {"  Connected at 57600 bps.", 16},
    {"  Error Correction Connection.", 17},
    {"  Door Bulletin No. 2 read at 10:18", 18},
    {"  Executed Door #2 (TRADEWARS) at 10:19", 19},
    {"  Improper return from door at 10:20", 20},
    {"  EXTENSION 4 executed at 10:21", 21},
    {"  SFEXTEND - GAMES Entered At 10:22", 22},
    {"  SFExtend - FINDER Entered At 10:23", 23},
    {"  ANSI Color Graphics Selected.", 24},
    {"  Requested CHAT at 10:25", 25},
    {"  Bulletin No. 3 read at 10:26", 26},
    {"  No activity log off at 10:27", 27},
    {"  Changed password at 10:28", 28},
    {"  Incorrect password at 10:29", 29},
    {"  Downloaded C:\\FILES\\GAME.ZIP at 10:30", 30},
    {"  Downloaded >> C:\\FILES\\GAME.ZIP at 10:31", 31},
    {"  External file transfer at 10:32", 32},
    {"  555-0133 added to BBS listing at 10:33", 33},
    {"  Security level changed per U/D ratio breech.", 34},
    {"  Security level changed per U/D ratio correction.", 35},
    {"  Message to HUB - Net-Mail - entered at 10:36", 36},
    {"  LIST.ZIP (NC) at 10:37", 37},
    {"  Batch transfer invoked at 10:38", 38},
    {"  Note FOR SYSOP ONLY at 10:39", 39},
    {"  LOCAL LOG ON", 40},
    {"  Changed phone number (OLD # 555-0141)", 41},
    {"  NEW USER ADDED at 10:42", 44},
};

// Builds the log in three parts: the callers, the uploads, then the lines of kRichLog. The last
// two parts all stand after caller 45's header, so the 44 new users, for one, are 44 lines under a
// single caller.
std::string richLog() {
  std::string log = "Log opened on 01-01-93 at 00:00\r\n";
  for (int caller = 1; caller <= 45; ++caller) {
    log += "CALLER # " + std::to_string(caller) + "\r\n";
    // Callers 1 to 44 are dated 01-15-93 and only caller 45 is dated 01-31-93, so the log's last
    // date differs both from the other callers' and from the 01-01-93 of its first line.
    log += "   USER " + std::to_string(caller) + " called at 10:00 on 01-" +
           (caller < 45 ? std::string("15") : std::string("31")) + "-93\r\n";
  }
  // An upload takes two lines in the log, the file's and its description's, so 43 uploads add 86
  // lines.
  for (int upload = 1; upload <= 43; ++upload) log += "  Uploaded F.ZIP\r\n  A file\r\n";
  // The table adds 1 + 2 + ... + 41 + 44 = 905 lines. A changed count here changes the bulletin,
  // so the files in testdata must change with it.
  for (const Repeated& r : kRichLog)
    for (int n = 0; n < r.times; ++n) log += r.line + "\r\n";
  return log;
}

// The two files as a caller receives them, kept apart from the literals
// that make them.
std::string expectedFile(const std::string& name) {
  // The build must define KESTREL_SOURCE_DIR as the directory that holds kestrel/testdata.
  return testing::readFile(std::string(KESTREL_SOURCE_DIR) + "/kestrel/testdata/" + name);
}

TEST(StatisticsBulletinTest, RichLogGivesBothFormsByteForByte) {
  TestBoard board;
  board.write("CALLERS.LOG", richLog());
  board.setFile(2, "CALLERS.LOG");
  board.setFile(7, "STATS.ANS");
  board.setFile(8, "STATS.TXT");
  ASSERT_EQ(board.run(), 0);
  EXPECT_EQ(board.read("STATS.ANS"), expectedFile("statistics.ans"));
  EXPECT_EQ(board.read("STATS.TXT"), expectedFile("statistics.txt"));
  // Rows 13 and 14 are read together, so a message that runs on past row 13 is still compared
  // whole.
  EXPECT_EQ(board.shownOnRows(13, 14),
            "Creating Statistic Files " + board.line(8) + " and " + board.line(7) + "...");
}

// The screen message names NONE for a form that is off, and only the
// open form is written.
TEST(StatisticsBulletinTest, OnlyTheConfiguredFormIsWritten) {
  struct Case {
    bool ansi, plain;
  };
  // Both forms on is the first test's case and both off the last one's, which leaves the two mixed
  // ones. Each gets a new board, so no file of the first case can stand in the second.
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    TestBoard board;
    board.write("CALLERS.LOG", "x on 01-01-93\r\n  LOCAL LOG ON\r\n");
    board.setFile(2, "CALLERS.LOG");
    if (c.ansi) board.setFile(7, "STATS.ANS");
    if (c.plain) board.setFile(8, "STATS.TXT");
    ASSERT_EQ(board.run(), 0);
    EXPECT_EQ(board.shownOnRows(13, 14),
              "Creating Statistic Files " + board.line(8) + " and " + board.line(7) + "...");
    // A file that does not exist reads as "<missing>", so for {true, false} this asks that
    // STATS.ANS stands and the next line that STATS.TXT does not.
    EXPECT_EQ(board.read("STATS.ANS") != "<missing>", c.ansi);
    EXPECT_EQ(board.read("STATS.TXT") != "<missing>", c.plain);
  }
}

TEST(StatisticsBulletinTest, BothFormsOffLeaveTheScreenAlone) {
  TestBoard board;
  board.write("CALLERS.LOG", "x on 01-01-93\r\nCALLER # 7\r\n");
  board.setFile(2, "CALLERS.LOG");
  ASSERT_EQ(board.run(), 0);
  // The pass left this text on row 13 when it read "CALLER # 7"; the bulletin's message goes to
  // the same row and would have replaced it.
  EXPECT_EQ(board.screen().textAt(1, 13, 25), "    Processing Caller #7 ");
}

}  // namespace
}  // namespace kestrel
