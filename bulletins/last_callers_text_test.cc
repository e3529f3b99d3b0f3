// Tests of the last ten callers bulletin: the centred title, and the
// caller text of every row in both forms. Whole bulletins and the log
// are compared in kesrecnt_test.cc.
#include "bulletins/last_callers_text.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "testing/expected_bulletins.h"
#include "testing/test_support.h"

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

TEST(LastCallersTitle, ABbsNameEndsAtAZeroByteAndKeepsItsOtherBytes) {
  EXPECT_EQ(lastCallersTitle(std::string_view("My BBS\0junk", 11)), lastCallersTitle("My BBS"));
  EXPECT_EQ(lastCallersTitle("\x1b[5mB"),
            std::string(10, ' ') + "Last Ten Callers To \x1b[5mB" + std::string(10, ' '));
}

using Rows = std::array<LastCaller, kLastCallersRows>;

Rows placeholders() {
  Rows rows;
  rows.fill({"NoOne Yet", "NoMan's Land", "00-00-00 12:00", "am"});
  return rows;
}

// Both forms whole: names and places of 22 characters and empty ones, a
// last call cut short, and the placeholders below.
TEST(LastCallersText, BothFormsWhole) {
  Rows rows = placeholders();
  rows[0] = {"Zed Zero", "Nowhere", "01-01-00 12:01", "am"};
  rows[1] = {"", "", "12-31-99 11:59", "pm"};
  rows[2] = {"Ann Able", "Boston, MA", "12-21-93 01:05", "pm"};
  rows[3] = {"Bartholomew Montgomery", "Saint-Jean-sur-Richeli", "12-21-93 01:05", "pm"};
  rows[4] = {"Short Stop", "Tail", "06-15-93 09", "am"};
  const std::string title = lastCallersTitle("My BBS");
  EXPECT_EQ(testing::crlf(lastCallersBulletinText(BulletinForm::kAnsi, title, rows)),
            expectedBulletin("last-callers.ans"));
  EXPECT_EQ(testing::crlf(lastCallersBulletinText(BulletinForm::kPlain, title, rows)),
            expectedBulletin("last-callers.bbs"));
}

// Names, places and last calls come from the user file, where any caller
// may have put any byte; the title stands as it is given.
TEST(LastCallersText, EveryFieldOfARowIsShownWithItsControlBytesAsBlanks) {
  static std::string_view LastCaller::*const kFields[] = {
      &LastCaller::userName, &LastCaller::callingFrom, &LastCaller::lastCall, &LastCaller::dayHalf};
  const std::string hostile = "\x1b[2J\x01\x1f\x7f\x8f";
  const std::string shown = " [2J   \x8f";
  const std::string title = lastCallersTitle("\x1b[1mBBS");
  for (BulletinForm form : {BulletinForm::kAnsi, BulletinForm::kPlain}) {
    for (size_t field = 0; field < std::size(kFields); ++field) {
      for (size_t row : {size_t{0}, size_t{7}, size_t{9}}) {
        Rows given = placeholders(), expected = placeholders();
        given[row].*kFields[field] = hostile;
        expected[row].*kFields[field] = shown;
        const std::string text = lastCallersBulletinText(form, title, given);
        EXPECT_EQ(text, lastCallersBulletinText(form, title, expected))
            << "field " << field << " row " << row;
        EXPECT_NE(text.find(title), std::string::npos);
      }
    }
  }
  Rows zero = placeholders();
  zero[3].userName = std::string_view("AL\0B", 4);
  Rows cut = placeholders();
  cut[3].userName = "AL";
  EXPECT_EQ(lastCallersBulletinText(BulletinForm::kPlain, title, zero),
            lastCallersBulletinText(BulletinForm::kPlain, title, cut));
}

}  // namespace
}  // namespace kestrel
