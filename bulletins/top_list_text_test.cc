// The top-list bulletins byte for byte: each list in both forms against
// its expected files, ranks shared by equal counts, the row limit, an
// empty list, and caller text in the names.
#include "bulletins/top_list_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/expected_bulletins.h"
#include "testing/test_support.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

using std::chrono::December;
using std::chrono::January;
using std::chrono::year_month_day;
using namespace std::chrono_literals;

// Two ranks shared by equal counts; eleven callers of whom ten are shown,
// one with a name of the full 30 columns; a long BBS name; no rows.
TEST(TopListBulletinText, BothFormsOfEveryListMatchTheirFiles) {
  const std::vector<RankedName> downloads = {
      {"GAME.ZIP", 143}, {"NODELIST.ZIP", 100}, {"EDITOR.ARJ", 27}, {"A.TXT", 27}, {"LAST.ZIP", 1}};
  const std::vector<RankedName> callers = {
      {"SAMPLE USER", 12}, {"A NAME OF THIRTY CHARACTERS...", 9},
      {"SECOND USER", 9},  {"THIRD USER", 7},
      {"FOURTH USER", 5},  {"FIFTH USER", 4},
      {"SIXTH USER", 3},   {"SEVENTH USER", 2},
      {"EIGHTH USER", 2},  {"NINTH USER", 1},
      {"TENTH USER", 1}};
  const std::vector<RankedName> uploaders = {{"SAMPLE USER", 20}, {"SECOND USER", 11}};
  const struct {
    const char* file;
    TopListBulletin list;
    TopListHeading heading;
    std::vector<RankedName> ranked;
  } cases[] = {
      {"top-downloads",
       TopListBulletin::kDownloads,
       {"Sample Board BBS",
        {HistoryPeriodKind::kMonth, 2026y / December / 1, 2026y / December / 31},
        298},
       downloads},
      {"top-callers",
       TopListBulletin::kCallers,
       {"The Night Owl",
        {HistoryPeriodKind::kWeek, 2026y / December / 14, 2026y / December / 20},
        57},
       callers},
      {"top-uploaders",
       TopListBulletin::kUploaders,
       {"A Board With A Long Name BBS",
        {HistoryPeriodKind::kYear, 2026y / January / 1, 2026y / December / 31},
        31},
       uploaders},
      {"top-uploaders-empty",
       TopListBulletin::kUploaders,
       {"Sample Board BBS",
        {HistoryPeriodKind::kAllTime, 2027y / January / 2, 2027y / January / 2},
        0},
       {}},
  };
  for (const auto& c : cases) {
    for (const auto& [form, extension] :
         {std::pair{BulletinForm::kAnsi, ".ans"}, std::pair{BulletinForm::kPlain, ".bbs"}}) {
      const std::string name = c.file + std::string(extension);
      EXPECT_EQ(testing::crlf(topListBulletinText(form, c.list, c.heading, c.ranked)),
                expectedBulletin(name))
          << name;
    }
  }
}

const TopListHeading kHeading = {
    "Sample Board BBS",
    {HistoryPeriodKind::kMonth, 2026y / December / 1, 2026y / December / 31},
    5};

// File and caller names come from the caller log: a caller named
// "\x1b[2J" must not clear the screen of every reader of the bulletin.
TEST(TopListBulletinText, CallerTextInANameIsShownWithBlanks) {
  const std::vector<RankedName> hostile = {{"\x1b[2J\x07.ZIP", 3}, {"\x01\x1f\x7f\x8e", 2}};
  const std::vector<RankedName> blanked = {{" [2J .ZIP", 3}, {"   \x8e", 2}};
  for (TopListBulletin list :
       {TopListBulletin::kDownloads, TopListBulletin::kCallers, TopListBulletin::kUploaders}) {
    for (BulletinForm form : {BulletinForm::kAnsi, BulletinForm::kPlain}) {
      EXPECT_EQ(topListBulletinText(form, list, kHeading, hostile),
                topListBulletinText(form, list, kHeading, blanked));
    }
  }
}

// A zero byte ends a name as it ends a C string; a name wider than its
// field is written whole.
TEST(TopListBulletinText, NamesEndAtAZeroByteAndAreNeverCut) {
  const std::string wide(33, 'W');
  const std::vector<RankedName> ranked = {{std::string_view("AB\0CD", 5), 2}, {wide, 1}};
  const std::string text =
      topListBulletinText(BulletinForm::kPlain, TopListBulletin::kCallers, kHeading, ranked);
  EXPECT_NE(text.find(cp437("│   1 │ AB                             │      2 │")),
            std::string::npos);
  EXPECT_NE(text.find(cp437("│   2 │ ") + wide + cp437(" │      1 │")), std::string::npos);
  EXPECT_EQ(text.find("CD"), std::string::npos);
}

}  // namespace
}  // namespace kestrel
