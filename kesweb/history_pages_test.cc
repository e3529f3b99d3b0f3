/*
 * Checks the history pages against a made-up HistorySource, without a database or files. makePages
 * plays the site's page maker and gathers the text of each page in a map by file name, so that the
 * tests can count pieces of markup and look for exact strings. The made-up top lists are the same
 * for each list and period, so differences between the pages come from the code under test.
 */
#include "kesweb/history_pages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "text/text_format.h"

namespace kestrel {
namespace {

// A history of `days` days in 2027 from January 1st, with callers equal
// to the day's number and every other figure 1; its top lists hold the
// given names.
class FakeHistory : public HistorySource {
 public:
  explicit FakeHistory(int days) : days_(days) {}
  std::vector<TopRow> names;
  int daysAsked = -1;

  std::string lastRunTime() override { return "2027-03-01 04:00:00"; }
  bool periods(Period kind, int lastDays, const PeriodRows& each) override {
    // Weeks, months and years read well but hold no rows, which is what brings out the note of an
    // empty history.
    if (kind != Period::kDay) return true;
    daysAsked = lastDays;
    // With 90 days and a limit of 60 the first is 90 - 60 + 1 = 31; max keeps a shorter history
    // from starting before day 1.
    for (int day = std::max(1, days_ - lastDays + 1); day <= days_; ++day) {
      each({formatText("2027-%03d", day), day, 1, 1, 1, 1});
    }
    return true;
  }
  bool latest(Period, PeriodFigures&) override { return true; }
  bool topPeriods(const PeriodList& each) override {
    // A month and then its year: with top-all.html they make the three pages expected below.
    each({2027, 1});
    each({2027, 0});
    return true;
  }
  bool top(TopList, TopPeriod, int, const TopRows& each) override {
    for (const TopRow& entry : names) each(entry);
    return true;
  }

 private:
  int days_;
};

size_t count(const std::string& text, const std::string& what) {
  size_t found = 0;
  // The search goes on one character after each match, so overlapping matches would count too.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
  return found;
}

std::map<std::string, std::string> makePages(const std::function<void(const PageMaker&)>& write) {
  std::map<std::string, std::string> pages;
  write([&pages](const std::string& name, const PageBody& body) {
    // A page made twice under one name would gather both texts here, and the counts would show it.
    std::string& text = pages[name];
    body([&text](std::string_view piece) { text.append(piece); });
  });
  return pages;
}

TEST(HistoryPagesTest, ThePeriodPagesChartEveryFigureOfTheLastSixtyDaysAndTabulateThem) {
  // More days than a page shows, so that the limit has to take effect.
  FakeHistory history(90);
  const auto pages = makePages([&](const PageMaker& make) {
    writePeriodPages(&history, {"Board", true, ""}, make);
  });
  ASSERT_EQ(pages.size(), 4u);
  const std::string& days = pages.at("days.html");
  EXPECT_EQ(history.daysAsked, kShownDays);
  EXPECT_EQ(count(days, "<figure class=\"chart\">"), 5u);
  // 5 charts of 60 days make 300 bars, and no other rect may be on the page.
  EXPECT_EQ(count(days, "<rect "), 5u * kShownDays);
  EXPECT_EQ(count(days, "<tr><th scope=\"row\">"), static_cast<size_t>(kShownDays));
  // The busiest day's bar fills the chart's height; day 31 is first.
  EXPECT_NE(days.find("height=\"140.00\"><title>2027-090: 90</title>"), std::string::npos);
  EXPECT_NE(days.find("<text class=\"period\" x=\"0\" y=\"180\">2027-031</text>"),
            std::string::npos);
  EXPECT_NE(days.find("<tr><th scope=\"row\">2027-031</th><td>31</td><td>1</td>"),
            std::string::npos);
  EXPECT_NE(pages.at("weeks.html").find("holds no call yet"), std::string::npos);
}

TEST(HistoryPagesTest, TopListsEscapeTheNamesAndLeaveCallersOutWhenAsked) {
  FakeHistory history(1);
  // The name mixes HTML's special characters with a control byte and a CP437 one: 0x01 has to come
  // out as a space and 0x9b as the cent sign in UTF-8.
  history.names = {{"<script>&\"x\x01\x9b", 7}};
  const auto named = makePages([&](const PageMaker& make) {
    writeTopPages(&history, {"Board", true, ""}, make);
  });
  ASSERT_EQ(named.size(), 3u);
  const std::string& all = named.at("top-all.html");
  // Once in each of the four lists, as they all hold the same row.
  EXPECT_EQ(count(all, "<td>&lt;script&gt;&amp;&quot;x \xc2\xa2</td><td>7</td>"), 4u);
  EXPECT_EQ(all.find("<script"), std::string::npos);
  EXPECT_NE(all.find("<a href=\"top-2027-01.html\">2027-01</a>"), std::string::npos);
  EXPECT_NE(all.find("<a href=\"top-2027.html\">2027</a>"), std::string::npos);
  EXPECT_NE(named.at("top-2027-01.html").find("Top uploaders"), std::string::npos);

  const auto unnamed = makePages([&](const PageMaker& make) {
    writeTopPages(&history, {"Board", false, ""}, make);
  });
  for (const auto& [name, page] : unnamed) {
    EXPECT_EQ(count(page, "&lt;script&gt;"), 1u) << name;  // the top files list alone
    EXPECT_EQ(page.find("Top callers"), std::string::npos) << name;
    EXPECT_NE(page.find("Caller names are not published"), std::string::npos) << name;
  }
}

TEST(HistoryPagesTest, WithoutAHistoryEveryPageSaysWhy) {
  const auto pages = makePages([&](const PageMaker& make) {
    writePeriodPages(nullptr, {"Board", true, "No history here."}, make);
    writeTopPages(nullptr, {"Board", true, "No history here."}, make);
  });
  // Four period pages and top-all.html; without a history there are no periods to make further
  // pages for.
  ASSERT_EQ(pages.size(), 5u);
  for (const auto& [name, page] : pages) {
    EXPECT_NE(page.find("<p class=\"missing\">No history here.</p>"), std::string::npos) << name;
    // The sentence takes the place of the tables, so not even an empty one may appear.
    EXPECT_EQ(page.find("<table"), std::string::npos) << name;
  }
}

}  // namespace
}  // namespace kestrel
