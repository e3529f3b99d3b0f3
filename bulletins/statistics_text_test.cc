// The statistics bulletin's fields: the counts in their columns, and
// what the title lines take from the configuration and the caller log.
#include "bulletins/statistics_text.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp437.h"

namespace kestrel {
namespace {

// Negative, wide and zero values: the field holds five columns and a
// wider number pushes the rest of its line on.
TEST(StatisticsBulletinTest, NumbersFillFiveColumnsOrWiden) {
  ActivityCounters counters;
  counters.callers = 1;
  counters.ansiUsers = 3;
  counters.doorsEntered = 12345;
  counters.doorBulletinsRead = 1234567;
  const std::string plain =
      statisticsBulletinText(BulletinForm::kPlain, counters, {"B", "01-01-93", "01-02-93"});
  EXPECT_NE(
      plain.find(cp437("Door Bulletins Read 1234567   ║              Ansi Users 3       ║\n")),
      std::string::npos);
  EXPECT_NE(plain.find(cp437("Doors Entered 12345   ║              Mono Users -2      ║\n")),
            std::string::npos);
  EXPECT_NE(plain.find(cp437("Dropped Carriers 0       ║")), std::string::npos);
  EXPECT_EQ(plain.back(), '\x10');
  const std::string ansi =
      statisticsBulletinText(BulletinForm::kAnsi, counters, {"B", "01-01-93", "01-02-93"});
  EXPECT_TRUE(ansi.ends_with("\x10\x1b[0m\x1b[255D"));
}

// The BBS name is the operator's and stands as configured; the dates come
// from the caller log, so their control bytes are shown as blanks and a
// zero byte ends them.
TEST(StatisticsBulletinText, TheBbsNameStandsAndTheDatesAreCallerText) {
  const std::string name = "\x1b[5mBlink BBS";
  const std::string start("\x1b[2J\x01\x7f-93", 9);
  const std::string end(
      "12-0\0"
      "9-93",
      8);
  const std::string plain =
      statisticsBulletinText(BulletinForm::kPlain, ActivityCounters{}, {name, start, end});
  EXPECT_TRUE(
      plain.starts_with("\x02\x03                        \x1b[5mBlink BBS Statistics\n"
                        "                               for  [2J  -93 to 12-0\n"));
  const std::string ansi =
      statisticsBulletinText(BulletinForm::kAnsi, ActivityCounters{}, {name, start, end});
  EXPECT_NE(ansi.find("\x1b[21C\x1b[5mBlink BBS Statistics\n\x1b[31Cfor  [2J  -93 to 12-0\n"),
            std::string::npos);
}

}  // namespace
}  // namespace kestrel
