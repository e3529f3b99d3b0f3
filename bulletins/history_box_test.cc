// The parts the history bulletins share: bars, dates, the heading.
#include "bulletins/history_box.h"

#include <gtest/gtest.h>

#include <string>

#include "text/cp437.h"

namespace kestrel {
namespace {

using namespace std::chrono_literals;

TEST(HistoryBar, CountAgainstLargestInHalfColumnsRoundedUp) {
  static const struct {
    int32_t count;
    int32_t largest;
    size_t width;
    const char* bar;
  } cases[] = {
      {10, 10, 4, "████"},
      {5, 10, 4, "██"},
      {1, 3, 2, "█"},
      {1, 2'000'000'000, 26, "▌"},
      {2'000'000'000, 2'000'000'000, 3, "███"},
      {0, 10, 4, ""},
      {-3, 10, 4, ""},
      {3, 0, 4, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(historyBar(c.count, c.largest, c.width), cp437(c.bar))
        << c.count << " of " << c.largest;
  }
}

TEST(HistoryDate, MonthDayAndTwoDigitYear) {
  EXPECT_EQ(historyDate(2026y / 12 / 21), "12-21-26");
  EXPECT_EQ(historyDate(2000y / 1 / 2), "01-02-00");
  EXPECT_EQ(historyDate(1999y / 10 / 31), "10-31-99");
  EXPECT_EQ(historyDateSpan(2026y / 12 / 28, 2027y / 1 / 3), "12-28-26 to 01-03-27");
}

// The BBS name is centred in 25 columns between its stars, as the other
// bulletins centre it; a zero byte ends it, and a line as wide as the box
// leaves the ANSI form no cursor step of zero (which would move one).
TEST(HistoryHeading, NameCentredAndLinesOfTheFullWidth) {
  const HeadingColours colours{"<o>", "<f>", "<t>", "<x>"};
  std::string plain;
  appendHistoryHeading(plain, BulletinForm::kPlain, colours, "TITLE", std::string("BBS\0X", 5),
                       std::string(76, 'D'));
  EXPECT_NE(plain.find(cp437("│                         *           BBS           *") +
                       std::string(24, ' ') + cp437("│\n")),
            std::string::npos);
  EXPECT_EQ(plain.find('X'), std::string::npos);
  std::string ansi;
  appendHistoryHeading(ansi, BulletinForm::kAnsi, colours, "TITLE", "BBS", std::string(76, 'D'));
  EXPECT_TRUE(ansi.ends_with(cp437("│<x>") + std::string(76, 'D') + cp437("<f>│\n"))) << ansi;
  EXPECT_EQ(ansi.find("<o>"), 0u);
}

}  // namespace
}  // namespace kestrel
