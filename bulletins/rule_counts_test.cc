// The counters raised for many lines at once against the same lines
// raised one by one: equal after every settle, near the limits too.
#include "bulletins/rule_counts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kestrel {
namespace {

// Lines of one or several rule texts (a line may meet rules that raise
// and lower the same counter, or two rules of one counter).
const std::vector<std::string> kPieces = {
    "  Connected at 2400 bps.",
    "  Downloaded C:\\A.ZIP",
    "  Downloaded >> C:\\B.ZIP",
    "  EXTENSION 4",
    "  SFEXTEND - X Entered At",
    "  ANSI Color Graphics Selected.",
    "  Public msg entered at 10",
    "  Non-Public msg entered at",
    "  X.ZIP (NC) at 10",
    "  Error Correction Connection.",
    "  LOCAL LOG ON",
    "  Logged off at 10:01",
};

std::string randomLine(std::mt19937& random) {
  std::string line;
  const size_t pieces = 1 + random() % 4;
  for (size_t i = 0; i < pieces; ++i) line += kPieces[random() % kPieces.size()];
  return line + "\n";
}

bool same(const ActivityCounters& a, const ActivityCounters& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(RuleCounts, SettledCountersAreThoseRaisedLineByLine) {
  constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
  constexpr int32_t kBottom = std::numeric_limits<int32_t>::min();
  // From zero, and from counters a few lines from their limits, so that
  // the lines are gathered, gathered a few at a time, or raised one by one.
  for (const int32_t start : {0, kTop - 2000, kTop - 3, kTop, kBottom, kBottom + 2}) {
    std::mt19937 random(static_cast<unsigned>(start));
    ActivityCounters bulk;
    ActivityCounters one;
    bulk.filesDownloaded = one.filesDownloaded = start;
    bulk.menuExtensions = one.menuExtensions = start;
    RuleCounts counts(bulk);
    for (int round = 0; round < 20; ++round) {
      for (int i = 0; i < 1000; ++i) {
        const LogLineScan scan = scanLogLine(randomLine(random));
        counts.note(scan);
        raiseCounters(one, scan);
      }
      ASSERT_TRUE(same(counts.settled(), one)) << start << " round " << round;
      // Changed by others between two settles.
      bulk.connects2400 = one.connects2400 = kTop - round;
    }
  }
}

// At a limit what a line leaves depends on the lines before it: a marked
// download lowers the count before the download raises it, so at the
// lowest count the pair raises it by one.
TEST(RuleCounts, AtALimitTheLinesCountInTheirOrder) {
  constexpr int32_t kBottom = std::numeric_limits<int32_t>::min();
  const LogLineScan marked = scanLogLine("  Downloaded >> C:\\B.ZIP\n");
  const LogLineScan plain = scanLogLine("  Downloaded C:\\A.ZIP\n");
  ActivityCounters counters;
  counters.filesDownloaded = kBottom;
  RuleCounts counts(counters);
  for (const LogLineScan scan : {marked, marked, marked, plain, plain}) counts.note(scan);
  EXPECT_EQ(counts.settled().filesDownloaded, kBottom + 3);
}

// More different sets of texts than the slots hold at once.
TEST(RuleCounts, ManySetsOfTexts) {
  const std::vector<std::string> texts = {"  Connected at 300 bps.",  "  Connected at 1200 bps.",
                                          "  Connected at 4800 bps.", "  Connected at 9600 bps.",
                                          "  Connected at 7200 bps.", "  LAKOTA used at",
                                          "  Message deleted at",     "  Requested CHAT at",
                                          "  Changed password at",    "  LOCAL LOG ON"};
  ActivityCounters bulk;
  ActivityCounters one;
  RuleCounts counts(bulk);
  for (int pass = 0; pass < 3; ++pass) {
    for (unsigned set = 1; set < (1u << texts.size()); ++set) {
      std::string line;
      for (size_t i = 0; i < texts.size(); ++i)
        if ((set >> i) & 1) line += texts[i];
      const LogLineScan scan = scanLogLine(line + "\n");
      counts.note(scan);
      raiseCounters(one, scan);
    }
  }
  EXPECT_TRUE(same(counts.settled(), one));
  EXPECT_EQ(one.connects300, 3 * 512);
}

}  // namespace
}  // namespace kestrel
