/*
 * Builds whole pages from short console byte strings and searches the HTML for exact fragments, so
 * a change in layout, colours or escaping shows up as a missing substring.
 */
#include "render/html_page.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/screen_rows.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

using testing::htmlPage;

TEST(HtmlPageTest, EveryCellOfEveryRowInRunsOfEqualColours) {
  const std::string page =
      htmlPage("\x1b[1;36m<a&b>\x1b[0m\r\n\x1b[43m" + cp437("═") + "\x1b[40m", "BULLET3.CLR");
  // The five glyphs leave 80 - 5 = 75 blanks, which the reset puts back to colours 7 on 0, so they
  // form a second run.
  const std::string row1 = "<span class=\"f11 b0\">&lt;a&amp;b&gt;</span><span class=\"f7 b0\">" +
                           std::string(75, ' ') + "</span>\n";
  const std::string row2 =
      "<span class=\"f7 b6\">═</span><span class=\"f7 b0\">" + std::string(79, ' ') + "</span>\n";
  EXPECT_NE(page.find("<pre class=\"screen\">" + row1 + row2 + "</pre>"), std::string::npos)
      << page;
  EXPECT_NE(page.find("<title>BULLET3.CLR</title>"), std::string::npos);
  EXPECT_NE(page.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(page.find(".f11{color:#55ffff}"), std::string::npos);
  EXPECT_NE(page.find(".b6{background:#aa5500}"), std::string::npos);
}

TEST(HtmlPageTest, TheTitleIsEscapedAndThePageNeedsNothingFromOutside) {
  const std::string page = htmlPage("x", "a<b>&\"c\".ans");
  EXPECT_NE(page.find("<title>a&lt;b&gt;&amp;&quot;c&quot;.ans</title>"), std::string::npos);
  // The bare "http" also rules out an http-equiv attribute, not only links.
  for (const char* outside : {"<script", "<img", "<link", "url(", "@import", "http"}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
}

}  // namespace
}  // namespace kestrel
