/*
 * Feeds sample caller-log lines to classifyLogLine and checks which activity counters move. A test
 * calls switchOn to choose the targets, then classify, which sends the lines and settles what was
 * noted, and only then reads the counters. The fixture's counters are shared by the lines of a
 * test, so the tests that loop over cases reset them before each one. The last test leaves the
 * fixture aside and looks at the scan itself.
 */
#include "kestrel/log_classifier.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "kestrel/tally_keeper.h"

namespace kestrel {
namespace {

using AC = ActivityCounters;

// Counters and a tally, each switched on (a target) as asked.
class ClassifierTest : public ::testing::Test {
 protected:
  // Until this is called both targets are null and classify counts nothing. The history target is
  // left out of the braces and so stays null, which keeps recordLogLine out of these tests.
  void switchOn(bool statistics, bool downloads) {
    targets = {statistics ? &noted : nullptr, downloads ? &tally : nullptr};
  }
  // RuleCounts notes the scans and raises the counters when it is settled, so a test that read
  // them before settled() could miss the lines just sent. With statistics off nothing was noted
  // and settling changes nothing.
  void classify(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) classifyLogLine(targets, line);
    noted.settled();
  }

  // Declared before noted, which is built on it: members are initialised in the order of their
  // declaration. The tests assign new values to this object rather than replace it, so noted goes
  // on raising the same counters.
  ActivityCounters counters;
  RuleCounts noted{counters};
  TallyKeeper tally;
  LineTargets targets;
};

// One line and what it must do to one counter that starts at 0. The pointer to member lets a
// single table name any of the counters.
struct RuleCase {
  std::string line;
  int32_t AC::*counter;
  int32_t expected;
};

// One line per rule, plus the lines where rules meet. Every other
// counter of the line's set must stay 0.
TEST_F(ClassifierTest, EachRuleRaisesItsCounter) {
  // Two different texts for one counter add up: EXTENSION and SFEXTEND on a line give 2. The same
  // text twice gives 1, as with the two public messages. A text inside a longer one does not count
  // for both: "Non-Public msg entered at" leaves publicMessages at 0, and a door bulletin leaves
  // mainBulletinsRead at 0. An "at" directly before the line end is no match, while "at 10:01" is,
  // and letter case must agree.
  const RuleCase cases[] = {
      {"  Non-Public msg entered at 10:01 to JOE\n", &AC::privateMessages, 1},
      {"  Public msg entered at 10:01\n", &AC::publicMessages, 1},
      {"  Message deleted at 10:01\n", &AC::messagesDeleted, 1},
      {"  Comment left for Sysop at 10:01\n", &AC::sysopComments, 1},
      {"  LAKOTA used at 10:01\n", &AC::lakotaUses, 1},
      {"  Special message sent and erased!\n", &AC::specialMessages, 1},
      {"  Connected at 300 bps.\n", &AC::connects300, 1},
      {"  Connected at 1200 bps.\n", &AC::connects1200, 1},
      {"  Connected at 2400 bps.\n", &AC::connects2400, 1},
      {"  Connected at 4800 bps.\n", &AC::connects4800, 1},
      {"  Connected at 9600 bps.\n", &AC::connects9600, 1},
      {"  Connected at 7200 bps.\n", &AC::connects7200, 1},
      {"  Connected at 14400 bps.\n", &AC::connects14400, 1},
      {"  Connected at 19200 bps.\n", &AC::connects19200, 1},
      {"  Connected at 38400 bps.\n", &AC::connects38400, 1},
      {"  Connected at 57600 bps.\n", &AC::connects57600, 1},
      {"  Error Correction Connection.\n", &AC::errorCorrectionConnects, 1},
      {"  Door Bulletin No. 2 read\n", &AC::doorBulletinsRead, 1},
      {"  Executed Door #2 (TW) at 10:01\n", &AC::doorsEntered, 1},
      {"  Improper return from door at 10:01\n", &AC::droppedCarriers, 1},
      {"  EXTENSION 4 executed\n", &AC::menuExtensions, 1},
      {"  SFEXTEND - GAMES Entered At 10:01\n", &AC::menuExtensions, 1},
      {"  SFExtend - GAMES Entered At 10:01\n", &AC::menuExtensions, 1},
      {"  ANSI Color Graphics Selected.\n", &AC::ansiUsers, 1},
      {"  Requested CHAT at 10:01\n", &AC::chatRequests, 1},
      {"  Bulletin No. 3 read\n", &AC::mainBulletinsRead, 1},
      {"  No activity log off at 10:01\n", &AC::noActivityLogoffs, 1},
      {"  Changed password at 10:01\n", &AC::passwordChanges, 1},
      {"  Incorrect password at 10:01\n", &AC::passwordFailures, 1},
      {"  Downloaded C:\\FILES\\GAME.ZIP\n", &AC::filesDownloaded, 1},
      {"  External file transfer at 10:01\n", &AC::externalProtocols, 1},
      {"  555-1234 added to BBS listing at 10:01\n", &AC::bbsNumbersAdded, 1},
      {"  Security level changed per U/D ratio breech.\n", &AC::ratioBreeches, 1},
      {"  Security level changed per U/D ratio correction.\n", &AC::ratioCorrections, 1},
      {"  Message to HUB - Net-Mail - entered\n", &AC::netMailEntered, 1},
      {"  X.ZIP (NC) at 10:01\n", &AC::freeDownloads, 1},
      {"  Batch transfer invoked at 10:01\n", &AC::batchProtocols, 1},
      {"  Uploaded X.ZIP FOR SYSOP ONLY at 10:01\n", &AC::sysopUploads, 1},
      {"  LOCAL LOG ON\n", &AC::localLogons, 1},
      {"  Changed phone number (OLD # 555-1234)\n", &AC::phoneChanges, 1},
      // Where rules meet.
      {"  Downloaded >> C:\\FILES\\GAME.ZIP\n", &AC::filesDownloaded, 0},
      {"  EXTENSION  SFEXTEND - X Entered At 10\n", &AC::menuExtensions, 2},
      {"  SFEXTEND - GAMES at 10:01\n", &AC::menuExtensions, 0},
      {"  SFEXTEND - X  SFExtend - Y Entered At 10\n", &AC::menuExtensions, 2},
      {"  SfExtend - GAMES Entered At 10:01\n", &AC::menuExtensions, 0},
      {"  Non-Public msg entered at 10:01\n", &AC::publicMessages, 0},
      {"  Door Bulletin No. 2 read\n", &AC::mainBulletinsRead, 0},
      {"  Bulletin No. 3 read\n", &AC::doorBulletinsRead, 0},
      {"  Connected at 14400 bps.\n", &AC::connects300, 0},
      {"  Connected at 600 bps.\n", &AC::connects300, 0},
      {"  Connected at 300 bps\n", &AC::connects300, 0},
      {"  Comment left for Sysop at\n", &AC::sysopComments, 0},
      {"  Incorrect password at\n", &AC::passwordFailures, 0},
      {"  Public msg entered at 1  Public msg entered at 2\n", &AC::publicMessages, 1},
      {"  connected at 2400 BPS.\n", &AC::connects2400, 0},
      {"  Downloaded C:\\X.ZIP (NC) at 10:01\n", &AC::freeDownloads, 1},
      {"  Downloaded C:\\X.ZIP (NC) at 10:01\n", &AC::filesDownloaded, 1},
  };
  switchOn(true, false);
  for (const RuleCase& c : cases) {
    // The expected numbers count from 0. classify has already settled the case before, so nothing
    // noted there is carried into this one.
    counters = ActivityCounters{};
    classify({c.line});
    EXPECT_EQ(counters.*c.counter, c.expected) << c.line;
  }
}

// The counters of a line are exactly the ones its texts name: nothing
// else moves.
TEST_F(ClassifierTest, ALineMovesOnlyTheCountersOfItsTexts) {
  // The line holds two texts, so two counters must move.
  switchOn(true, false);
  classify({"  Connected at 9600 bps.  ANSI Color Graphics Selected.\n"});
  ActivityCounters expected;
  expected.connects9600 = 1;
  expected.ansiUsers = 1;
  // Comparing the whole struct catches a stray raise in a counter that this test does not name,
  // including one added to the struct later.
  EXPECT_EQ(std::memcmp(&counters, &expected, sizeof expected), 0);
}

TEST_F(ClassifierTest, SwitchesDecideWhatIsCounted) {
  const std::vector<std::string> lines = {"  Connected at 2400 bps.\n", "  Downloaded C:\\A.ZIP\n"};
  struct SwitchCase {
    bool statistics, downloads;
    int32_t connects;
  };
  // All four combinations of the two switches. The tally alone must leave the counters at 0, and
  // switching it on beside the statistics must not count a download twice. Both lines are counted
  // by the statistics alone, so one expected number serves both counters.
  for (const SwitchCase& c : {SwitchCase{false, false, 0}, SwitchCase{false, true, 0},
                              SwitchCase{true, false, 1}, SwitchCase{true, true, 1}}) {
    counters = ActivityCounters{};
    switchOn(c.statistics, c.downloads);
    classify(lines);
    EXPECT_EQ(counters.connects2400, c.connects) << c.statistics << c.downloads;
    EXPECT_EQ(counters.filesDownloaded, c.connects) << c.statistics << c.downloads;
  }
}

TEST_F(ClassifierTest, CountersStopAtTheirLimit) {
  switchOn(true, false);
  // One more 2400 bps connect on top of 2147483647 must leave that number, where a plain increment
  // would overflow.
  const int32_t top = std::numeric_limits<int32_t>::max();
  counters.connects2400 = top;
  counters.filesDownloaded = top;
  classify({"  Connected at 2400 bps.\n", "  Downloaded >> C:\\A.ZIP\n"});
  EXPECT_EQ(counters.connects2400, top);
  EXPECT_EQ(counters.filesDownloaded, top);
}

TEST(ClassifierRulesTest, ThePassTextsAreFoundInTheSameScan) {
  const LogLineScan scan = scanLogLine("CALLER # 12 Uploaded NEW USER ADDED\n");
  EXPECT_TRUE(scan.holds(PassText::kCallerRecord));
  EXPECT_TRUE(scan.holds(PassText::kUpload));
  EXPECT_TRUE(scan.holds(PassText::kNewUser));
  // Each text is spoiled in one place: the caller record lacks its "#", "uploaded" begins with a
  // small letter, and NEW USER lacks ADDED.
  const LogLineScan none = scanLogLine("CALLER 12 uploaded NEW USER\n");
  EXPECT_FALSE(none.holds(PassText::kCallerRecord));
  EXPECT_FALSE(none.holds(PassText::kUpload));
  EXPECT_FALSE(none.holds(PassText::kNewUser));
}

}  // namespace
}  // namespace kestrel
