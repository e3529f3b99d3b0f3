// Tests of the new users bulletin's texts: header, rows with their dots,
// trailer, in both forms.
#include "bulletins/new_users_text.h"

#include <gtest/gtest.h>

#include "testing/expected_bulletins.h"
#include "testing/test_support.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

std::string newUserRow(BulletinForm form, std::string_view userName, std::string_view callingFrom,
                       std::string_view firstCall) {
  std::string row = "left over from an earlier row";
  makeNewUserRow(form, userName, callingFrom, firstCall, row);
  return row;
}

// A whole bulletin of one new user in each form.
TEST(NewUsersBulletin, WholeBulletinInBothForms) {
  const std::string ansi = newUsersHeader(BulletinForm::kAnsi) +
                           newUserRow(BulletinForm::kAnsi, "Ann Able", "Boston, MA", "05-02-93") +
                           newUsersTrailer(BulletinForm::kAnsi, {5, 17, "93"}, 1);
  EXPECT_EQ(testing::crlf(ansi), expectedBulletin("new-users.ans"));
  const std::string plain = newUsersHeader(BulletinForm::kPlain) +
                            newUserRow(BulletinForm::kPlain, "Ann Able", "Boston, MA", "01-02-00") +
                            newUsersTrailer(BulletinForm::kPlain, {1, 9, "00"}, 123456);
  EXPECT_EQ(testing::crlf(plain), expectedBulletin("new-users.bbs"));
}

TEST(NewUsersBulletin, DotsFillNameAndPlaceTo33Columns) {
  static const struct {
    std::string userName;
    std::string callingFrom;
    std::string row;
  } cases[] = {
      {std::string(30, 'n'), std::string(31, 'p'),
       "  " + std::string(30, 'n') + "..." + std::string(31, 'p') + ".." + "12-01-26\n"},
      {"", "X", "  " + std::string(33, '.') + "X" + std::string(32, '.') + "12-01-26\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(newUserRow(BulletinForm::kPlain, c.userName, c.callingFrom, "12-01-26"), c.row);
  }
}

TEST(NewUsersBulletin, TrailerCountIsRightAlignedInSixColumns) {
  static const struct {
    NewUsersToday today;
    int32_t count;
    const char* middle;
  } cases[] = {
      {{12, 22, "26"}, 0, "NEW USERS FROM 12-01-26 to 12-22-26       NUMBER OF NEW USERS      0"},
      {{1, 1, "00"}, 42, "NEW USERS FROM 01-01-00 to 01-01-00       NUMBER OF NEW USERS     42"},
      {{10, 5, "93"},
       1234567,
       "NEW USERS FROM 10-01-93 to 10-05-93       NUMBER OF NEW USERS 1234567"},
  };
  for (const auto& c : cases) {
    const std::string trailer = newUsersTrailer(BulletinForm::kPlain, c.today, c.count);
    EXPECT_NE(trailer.find(cp437("│   ") + c.middle + cp437("     │\n")), std::string::npos)
        << c.middle;
  }
}

// Every value of a row comes from the user file, where callers choose
// their name and place: control bytes are shown as blanks, and the dots
// still fill each field to 33 columns.
TEST(NewUsersBulletin, CallerTextInEveryFieldOfARowIsShownWithBlanks) {
  const std::string hostile = "\x1b[2J\x01\x1f\x7f\xe1";
  const std::string shown = " [2J   \xe1";
  for (BulletinForm form : {BulletinForm::kAnsi, BulletinForm::kPlain}) {
    EXPECT_EQ(newUserRow(form, hostile, "P", "D"), newUserRow(form, shown, "P", "D"));
    EXPECT_EQ(newUserRow(form, "N", hostile, "D"), newUserRow(form, "N", shown, "D"));
    EXPECT_EQ(newUserRow(form, "N", "P", hostile), newUserRow(form, "N", "P", shown));
  }
  EXPECT_EQ(newUserRow(BulletinForm::kPlain, hostile, "P", "12-01-26"),
            "  " + shown + std::string(25, '.') + "P" + std::string(32, '.') + "12-01-26\n");
}

// A zero byte ends a field as it ends a C string; the dots make up for
// what it cut.
TEST(NewUsersBulletin, AZeroByteEndsAFieldAndTheDotsFillTheRest) {
  EXPECT_EQ(newUserRow(BulletinForm::kPlain, std::string("AB\0CD", 5), "P", "12-01-26"),
            "  AB" + std::string(31, '.') + "P" + std::string(32, '.') + "12-01-26\n");
}

}  // namespace
}  // namespace kestrel
