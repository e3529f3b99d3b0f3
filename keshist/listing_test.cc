/*
 * Checks that the counter names behind the period figures are among namedCounters(), and that
 * names from the log come out as expected in the table, JSON and CSV.
 */
#include "keshist/listing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "bulletins/activity_counters.h"

namespace kestrel {
namespace {

// The figures read the counters by the names kestrel records them under:
// each must be one of the counters' own names.
TEST(Listing, FiguresReadCountersThatExist) {
  const auto counters = namedCounters();
  for (const std::string_view name :
       {kPrivateMessagesCounter, kPublicMessagesCounter, kTimeOutsCounter, kDroppedCarriersCounter,
        kDoorsCounter, kPagesCounter}) {
    EXPECT_TRUE(std::any_of(counters.begin(), counters.end(), [&](const NamedCounter& c) {
      return c.name == name;
    })) << name;
  }
}

TEST(Listing, NamesAreShownInUtf8WithoutControlBytes) {
  // 0x8e is an accented A in code page 437 and becomes the two bytes C3 84, yet takes one column.
  // 0x1b and 0x7f each turn into a blank, while the "[2J" between them stays. The second name has
  // a quote and a backslash: JSON escapes both, CSV doubles the quote alone.
  const std::vector<TopRow> rows = {{"\x8eRIK \x1b[2J\x7f", 2}, {"A\"B\\C", 1}};
  EXPECT_EQ(topListing(rows, TopList::kCallers, ListingFormat::kTable),
            "Rank  Calls  Name\n"
            "   1      2  \xc3\x84RIK  [2J \n"
            "   2      1  A\"B\\C\n");
  EXPECT_EQ(topListing(rows, TopList::kCallers, ListingFormat::kJson),
            "[\n"
            "  {\"rank\": 1, \"calls\": 2, \"name\": \"\xc3\x84RIK  [2J \"},\n"
            "  {\"rank\": 2, \"calls\": 1, \"name\": \"A\\\"B\\\\C\"}\n"
            "]\n");
  EXPECT_EQ(topListing({}, TopList::kFiles, ListingFormat::kJson), "[]\n");
  EXPECT_EQ(topListing(rows, TopList::kUploaders, ListingFormat::kCsv),
            "rank,uploads,name\r\n1,2,\xc3\x84RIK  [2J \r\n2,1,\"A\"\"B\\C\"\r\n");
}

}  // namespace
}  // namespace kestrel
