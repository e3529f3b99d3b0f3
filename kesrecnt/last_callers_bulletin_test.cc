// Tests of the centred title of the last ten callers bulletin. Whole
// bulletins and the log are compared in kesrecnt_test.cc.
#include "kesrecnt/last_callers_bulletin.h"

#include <gtest/gtest.h>

namespace kestrel {
namespace {

TEST(LastCallersTitle, CentresTheTitleIn45ColumnsOddBlankLeft) {
  static const struct {
    std::string bbsName;
    std::string title;
  } cases[] = {
      {"", std::string(13, ' ') + "Last Ten Callers To " + std::string(12, ' ')},
      {"My BBS", std::string(10, ' ') + "Last Ten Callers To My BBS" + std::string(9, ' ')},
      {"Ab", std::string(12, ' ') + "Last Ten Callers To Ab" + std::string(11, ' ')},
      {std::string(25, 'x'), "Last Ten Callers To " + std::string(25, 'x')},
      {"The Thirty-Character BBS Names", "Last Ten Callers To The Thirty-Character BBS "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lastCallersTitle(c.bbsName), c.title) << c.bbsName;
    EXPECT_EQ(lastCallersTitle(c.bbsName).size(), 45u);
  }
}

}  // namespace
}  // namespace kestrel
