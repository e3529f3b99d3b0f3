/*
 * Pins the wording of trace lines through the functions that only build text, using a fixed time,
 * so no clock is read.
 */
#include "board/run_trace.h"

#include <gtest/gtest.h>

#include <ctime>

namespace kestrel {
namespace {

TEST(RunTrace, ALineIsTheLocalTimeInIso8601TheProgramAndWhatHappened) {
  std::tm when{};
  // tm_year counts from 1900 and tm_mon from 0: 127 and 0 are January 2027.
  when.tm_year = 2027 - 1900;
  when.tm_mon = 0;
  when.tm_mday = 2;
  when.tm_hour = 3;
  when.tm_min = 0;
  when.tm_sec = 1;
  when.tm_isdst = 0;
  const std::string line = traceLine(when, "kestrel", startEvent("/srv/bbs"));
  // The offset is the local zone's (+0000 under TZ=UTC).
  ASSERT_EQ(line.size(),
            std::string("2027-01-02T03:00:01+0100 kestrel: start in /srv/bbs\n").size())
      << line;
  // Characters 19 to 23 are the offset, skipped because it varies with the zone.
  EXPECT_EQ(line.substr(0, 19), "2027-01-02T03:00:01");
  EXPECT_EQ(line.substr(24), " kestrel: start in /srv/bbs\n");
}

TEST(RunTrace, TheEndNamesTheExitCodeAndOnFailureTheReason) {
  EXPECT_EQ(endEvent("/srv/bbs", 0, "ignored"), "end in /srv/bbs, exit 0");
  EXPECT_EQ(endEvent("/srv/bbs", 1, "Error Opening X file for Input ...... Aborting!"),
            "end in /srv/bbs, exit 1: Error Opening X file for Input ...... Aborting!");
  // An empty reason leaves no colon behind.
  EXPECT_EQ(endEvent("/srv/bbs", 2, ""), "end in /srv/bbs, exit 2");
}

}  // namespace
}  // namespace kestrel
