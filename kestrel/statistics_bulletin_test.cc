#include "kestrel/statistics_bulletin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrel/test_board.h"
#include "common/cp437.h"

namespace kestrel {
namespace {

using testing::TestBoard;

// A log line and how many times the rich log holds it.
struct Repeated {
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

std::string richLog() {
  std::string log = "Log opened on 01-01-93 at 00:00\r\n";
  for (int caller = 1; caller <= 45; ++caller) {
    log += "CALLER # " + std::to_string(caller) + "\r\n";
    log += "   USER " + std::to_string(caller) + " called at 10:00 on 01-" +
           (caller < 45 ? std::string("15") : std::string("31")) + "-93\r\n";
  }
  for (int upload = 1; upload <= 43; ++upload) log += "  Uploaded F.ZIP\r\n  A file\r\n";
  for (const Repeated& r : kRichLog)
    for (int n = 0; n < r.times; ++n) log += r.line + "\r\n";
  return log;
}

const std::string kExpectedAnsi = cp437(
    "\x1b[255D\x1b[3C\x1b[0;1;35m \x1b[D\x02 \x1b[D\x03\x1b[21CHarbour Light BBS Statistics\r\n"
    "\x1b[31Cfor 01-01-93 to 01-31-93\r\n"
    "   \x1b[30m╔══════════════[\x1b[31mDoor Usage\x1b[30m]══════════╦═══════[\x1b[32mOther "
    "Statistics\x1b[30m]════════╗\r\n"
    "   ║\x1b[8C\x1b[33mDoor Bulletins Read 18      \x1b[30m║\x1b[14C\x1b[0;36mAnsi Users "
    "\x1b[1m24      \x1b[30m║\r\n"
    "   ║\x1b[14C\x1b[33mDoors Entered 19      \x1b[30m║\x1b[14C\x1b[0;36mMono Users \x1b[1m21     "
    " \x1b[30m║\r\n"
    "   ║\x1b[11C\x1b[33mDropped Carriers 20      \x1b[30m║\x1b[15C\x1b[0;36mNew Users \x1b[1m44   "
    "   \x1b[30m║\r\n"
    "   ║\x1b[7C\x1b[33mMenu Extensions Used 66      \x1b[30m║\x1b[11C\x1b[0;36mChat Requests "
    "\x1b[1m25      \x1b[30m║\r\n"
    "   ╠═══════[\x1b[36mMessage Base Usage\x1b[30m]═════════╣\x1b[5C\x1b[0;36mMain Bulletins Read "
    "\x1b[1m26      \x1b[30m║\r\n"
    "   ║   \x1b[0;32mPrivate Messages Entered \x1b[1m1       \x1b[30m║\x1b[5C\x1b[0;36mNo "
    "Activity Logoffs \x1b[1m27      \x1b[30m║\r\n"
    "   ║    \x1b[0;32mPublic Messages Entered \x1b[1m2       \x1b[30m║\x1b[11C\x1b[0;36mBBS #'s "
    "Added \x1b[1m33      \x1b[30m║\r\n"
    "   ║  \x1b[0;32mNet-Mail Messages Entered \x1b[1m36      \x1b[30m║\x1b[8C\x1b[0;36mPassword "
    "Changes \x1b[1m28      \x1b[30m║\r\n"
    "   ║\x1b[11C\x1b[0;32mMessages Deleted \x1b[1m3       \x1b[30m║\x1b[7C\x1b[0;36mPassword "
    "Failures \x1b[1m29      \x1b[30m║\r\n"
    "   ║\x1b[5C\x1b[0;32mComments Left To Sysop \x1b[1m4       \x1b[30m║    \x1b[0;36mPhone "
    "Number Changes \x1b[1m41      \x1b[30m║\r\n"
    "   ║\x1b[6C\x1b[0;32mLAKOTA Mail Door Used \x1b[1m5       \x1b[30m║\x1b[10C\x1b[0;36mFiles "
    "Uploaded \x1b[1m43      \x1b[30m║\r\n"
    "   ║\x1b[6C\x1b[0;32mSpecial Messages Sent \x1b[1m6       \x1b[30m║ \x1b[0;36mFiles Uploaded "
    "To Sysop \x1b[1m39      \x1b[30m║\r\n"
    "   ╠═════════[\x1b[33mModem Connections\x1b[30m]════════╣   \x1b[0;36mFREE Files Downloaded "
    "\x1b[1m37      \x1b[30m║\r\n"
    "   ║  \x1b[0;31m300 Baud \x1b[1m7       \x1b[0;31m9600 Baud \x1b[1m11     "
    "\x1b[30m║\x1b[8C\x1b[0;36mFiles Downloaded \x1b[1m30      \x1b[30m║\r\n"
    "   ║ \x1b[0;31m1200 Baud \x1b[1m8       \x1b[0;31m14.4 Baud \x1b[1m13     "
    "\x1b[30m║\x1b[6C\x1b[0;36mU/D Ratio Breeches \x1b[1m34      \x1b[30m║\r\n"
    "   ║ \x1b[0;31m2400 Baud \x1b[1m9       \x1b[0;31m19.2 Baud \x1b[1m14     \x1b[30m║   "
    "\x1b[0;36mU/D Ratio Corrections \x1b[1m35      \x1b[30m║\r\n"
    "   ║ \x1b[0;31m4800 Baud \x1b[1m10      \x1b[0;31m38.4 Baud \x1b[1m15     \x1b[30m║ "
    "\x1b[0;36mExternal Protocols Used \x1b[1m32      \x1b[30m║\r\n"
    "   ║ \x1b[0;31m7200 Baud \x1b[1m12      \x1b[0;31m57.6 Baud \x1b[1m16     \x1b[30m║    "
    "\x1b[0;36mBatch Protocols Used \x1b[1m38      \x1b[30m║\r\n"
    "   ║ \x1b[0;31mError Correction Connection \x1b[1m17     \x1b[30m║\x1b[10C\x1b[0;36mLocal Log "
    "On's \x1b[1m40      \x1b[30m║\r\n"
    "   ╚════════════════════════════════════╩═════════════════════════════════╝\x1b[35m "
    "\x1b[D\x10\x1b[0m\x1b[255D");

const std::string kExpectedPlain = cp437(
    "\x02\x03                        Harbour Light BBS Statistics\r\n"
    "                               for 01-01-93 to 01-31-93\r\n"
    "   ╔══════════════[Door Usage]══════════╦═══════[Other Statistics]════════╗\r\n"
    "   ║        Door Bulletins Read 18      ║              Ansi Users 24      ║\r\n"
    "   ║              Doors Entered 19      ║              Mono Users 21      ║\r\n"
    "   ║           Dropped Carriers 20      ║               New Users 44      ║\r\n"
    "   ║       Menu Extensions Used 66      ║           Chat Requests 25      ║\r\n"
    "   ╠═══════[Message Base Usage]═════════╣     Main Bulletins Read 26      ║\r\n"
    "   ║   Private Messages Entered 1       ║     No Activity Logoffs 27      ║\r\n"
    "   ║    Public Messages Entered 2       ║           BBS #'s Added 33      ║\r\n"
    "   ║  Net-Mail Messages Entered 36      ║        Password Changes 28      ║\r\n"
    "   ║           Messages Deleted 3       ║       Password Failures 29      ║\r\n"
    "   ║     Comments Left To Sysop 4       ║    Phone Number Changes 41      ║\r\n"
    "   ║      LAKOTA Mail Door Used 5       ║          Files Uploaded 43      ║\r\n"
    "   ║      Special Messages Sent 6       ║ Files Uploaded To Sysop 39      ║\r\n"
    "   ╠═════════[Modem Connections]════════╣   FREE Files Downloaded 37      ║\r\n"
    "   ║  300 Baud 7       9600 Baud 11     ║        Files Downloaded 30      ║\r\n"
    "   ║ 1200 Baud 8       14.4 Baud 13     ║      U/D Ratio Breeches 34      ║\r\n"
    "   ║ 2400 Baud 9       19.2 Baud 14     ║   U/D Ratio Corrections 35      ║\r\n"
    "   ║ 4800 Baud 10      38.4 Baud 15     ║ External Protocols Used 32      ║\r\n"
    "   ║ 7200 Baud 12      57.6 Baud 16     ║    Batch Protocols Used 38      ║\r\n"
    "   ║ Error Correction Connection 17     ║          Local Log On's 40      ║\r\n"
    "   ╚════════════════════════════════════╩═════════════════════════════════╝\x10");

TEST(StatisticsBulletinTest, RichLogGivesBothFormsByteForByte) {
  TestBoard board;
  board.write("CALLERS.LOG", richLog());
  board.setFile(2, "CALLERS.LOG");
  board.setFile(7, "STATS.ANS");
  board.setFile(8, "STATS.TXT");
  ASSERT_EQ(board.run(), 0);
  EXPECT_EQ(board.read("STATS.ANS"), kExpectedAnsi);
  EXPECT_EQ(board.read("STATS.TXT"), kExpectedPlain);
  EXPECT_EQ(board.shownOnRows(13, 14),
            "Creating Statistic Files " + board.line(8) + " and " + board.line(7) + "...");
}

// The screen message names NONE for a form that is off, and only the
// open form is written.
TEST(StatisticsBulletinTest, OnlyTheConfiguredFormIsWritten) {
  struct Case {
    bool ansi, plain;
  };
  for (const Case c : {Case{true, false}, Case{false, true}}) {
    TestBoard board;
    board.write("CALLERS.LOG", "x on 01-01-93\r\n  LOCAL LOG ON\r\n");
    board.setFile(2, "CALLERS.LOG");
    if (c.ansi) board.setFile(7, "STATS.ANS");
    if (c.plain) board.setFile(8, "STATS.TXT");
    ASSERT_EQ(board.run(), 0);
    EXPECT_EQ(board.shownOnRows(13, 14),
              "Creating Statistic Files " + board.line(8) + " and " + board.line(7) + "...");
    EXPECT_EQ(board.read("STATS.ANS") != "<missing>", c.ansi);
    EXPECT_EQ(board.read("STATS.TXT") != "<missing>", c.plain);
  }
}

TEST(StatisticsBulletinTest, BothFormsOffLeaveTheScreenAlone) {
  TestBoard board;
  board.write("CALLERS.LOG", "x on 01-01-93\r\nCALLER # 7\r\n");
  board.setFile(2, "CALLERS.LOG");
  ASSERT_EQ(board.run(), 0);
  EXPECT_EQ(board.screen().textAt(1, 13, 25), "    Processing Caller #7 ");
}

}  // namespace
}  // namespace kestrel
