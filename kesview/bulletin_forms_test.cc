// The ANSI form and the plain form of every bulletin, laid on a screen,
// hold the same text in the same columns, apart from what their own
// lines make differ; each such difference is named where it is allowed.
//
// Two sets of bulletins: made by the bulletin texts with sample values
// chosen to reach the edges (a row that wraps, a partial last row of
// cells, names and places at full length), and written by kestrel and its
// companions from the sample board of examples/.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bulletins/activity_text.h"
#include "bulletins/classifier_rules.h"
#include "bulletins/downloads_text.h"
#include "bulletins/last_callers_text.h"
#include "bulletins/netmail_text.h"
#include "bulletins/new_users_text.h"
#include "bulletins/statistics_text.h"
#include "bulletins/top_list_text.h"
#include "bulletins/uploads_text.h"
#include "testing/sample_board.h"
#include "testing/screen_rows.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

// One row of a plain-form screen whose ANSI twin differs, and how.
struct Difference {
  int plainRow;
  const char* why;
  std::function<std::string(const std::string&)> ansiFromPlain;
};

struct FormPair {
  const char* bulletin;
  std::string ansi;
  std::string plain;
  // Rows of the ANSI screen that the plain form lacks: coloured bands
  // that hold no text.
  std::vector<int> ansiBandRows;
  std::vector<Difference> differences;
};

std::string trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::vector<std::string> screenRows(const std::string& bulletin) {
  const testing::ScreenRows screen = testing::layOut(bulletin);
  std::vector<std::string> rows;
  for (int row = 1; row <= screen.rowCount(); ++row) rows.push_back(trimmed(screen.rowText(row)));
  return rows;
}

void expectFormsAgree(const FormPair& pair) {
  SCOPED_TRACE(pair.bulletin);
  std::vector<std::string> ansi;
  const std::vector<std::string> ansiRows = screenRows(pair.ansi);
  for (size_t row = 1; row <= ansiRows.size(); ++row) {
    const bool band = std::find(pair.ansiBandRows.begin(), pair.ansiBandRows.end(),
                                static_cast<int>(row)) != pair.ansiBandRows.end();
    if (band) {
      EXPECT_EQ(ansiRows[row - 1], "") << "band row " << row;
    } else {
      ansi.push_back(ansiRows[row - 1]);
    }
  }
  const std::vector<std::string> plain = screenRows(pair.plain);
  ASSERT_EQ(ansi.size(), plain.size());
  for (size_t row = 1; row <= plain.size(); ++row) {
    const std::string& plainRow = plain[row - 1];
    const auto difference =
        std::find_if(pair.differences.begin(), pair.differences.end(),
                     [&](const Difference& d) { return d.plainRow == static_cast<int>(row); });
    if (difference == pair.differences.end()) {
      EXPECT_EQ(cp437ToUtf8(ansi[row - 1]), cp437ToUtf8(plainRow)) << "row " << row;
      continue;
    }
    EXPECT_NE(ansi[row - 1], plainRow) << difference->why;
    EXPECT_EQ(cp437ToUtf8(ansi[row - 1]), cp437ToUtf8(difference->ansiFromPlain(plainRow)))
        << difference->why;
  }
}

// Both forms of one bulletin, made by the same function with the same
// values.
template <typename Make>
std::pair<std::string, std::string> bothForms(Make make) {
  return {make(BulletinForm::kAnsi), make(BulletinForm::kPlain)};
}

// Counts that differ from place to place: each rule's counter its own
// value, and the counts that the pass keeps (mono users are callers less
// ANSI users).
ActivityCounters sampleCounters() {
  ActivityCounters counters;
  int32_t value = 101;
  for (const ClassifierRule& rule : classifierRules()) counters.*rule.counter = value += 37;
  counters.callers = counters.ansiUsers + 522;
  counters.filesUploaded = 1422;
  counters.newUsers = 622;
  return counters;
}

FormPair statistics() {
  const StatisticsPeriod period{"Sample Board BBS", "12-01-26", "12-21-26"};
  const auto [ansi, plain] = bothForms(
      [&](BulletinForm form) { return statisticsBulletinText(form, sampleCounters(), period); });
  return {"statistics", ansi, plain, {}, {}};
}

// The imported-messages line starts one column further left in the ANSI
// form (12 blanks after the border where the plain form has 13), and the
// blank it saves goes after the figure.
std::string oneColumnLeft(const std::string& plainRow) {
  std::string row = plainRow;
  row.erase(12, 1);
  row.insert(row.rfind(cp437("║")), " ");
  return row;
}

// The net-mail ANSI form's yellow band: a row above the box and two below
// it, the last of which carries the closing 0x10.
const std::vector<int> kNetMailBandRows = {2, 19, 20, 21};
// The last-callers ANSI form's yellow band: a row above the box, two below.
const std::vector<int> kLastCallersBandRows = {2, 18, 19};

std::vector<Difference> netMailDifferences() {
  return {{8, "the imported-messages line sits one column further left in the ANSI form",
           oneColumnLeft}};
}

FormPair netMail() {
  const NetMailFigures figures{"Sat Dec 19 03:00:12 2026",        "  17 Messages Imported",
                               "    2 Messages routed elsewhere", "  1 Messages rejected",
                               "   4 Messages passed on",         "  23 Total Messages Sent"};
  const auto [ansi, plain] = bothForms([&](BulletinForm form) {
    return netMailBulletinText(form, figures, "    Sample Board BBS     ");
  });
  return {"net-mail", ansi, plain, kNetMailBandRows, netMailDifferences()};
}

struct Upload {
  const char* fileName;
  const char* description;
  const char* userName;
};

// The second upload has the longest description and name, 81 columns:
// both forms wrap it onto a second row.
const std::vector<Upload> kUploads = {
    {"NEWFILE.ZIP", "A NEW FILE", "SAMPLE USER"},
    {"LONGNAME.ARJ", "FORTY-THREE CHARACTERS OF DESCRIPTION TEXT.", "TWENTY-TWO CHARS NAME."},
};

FormPair uploads() {
  const auto [ansi, plain] = bothForms([](BulletinForm form) {
    std::string out = uploadsHeader(form);
    for (const Upload& upload : kUploads)
      out += uploadRow(form, upload.fileName, upload.description, upload.userName);
    return out + uploadsSummary(form, "12-01-26", "12-21-26", 2);
  });
  return {"uploads", ansi, plain, {}, {}};
}

// Five tally records: one full row, then a row of one cell and its filler.
FormPair downloads() {
  const std::vector<TallyRecord> tally = {
      TallyRecord::named("GAME.ZIP", 12), TallyRecord::named("EDITOR.ARJ", 3),
      TallyRecord::named("A.TXT", 27), TallyRecord::named("NODELIST.ZIP", 100),
      TallyRecord::named("LAST.ZIP", 1)};
  const auto [ansi, plain] = bothForms(
      [&](BulletinForm form) { return downloadsBulletinText(form, tally, "12-21-26", 143); });
  return {"downloads", ansi, plain, {}, {}};
}

FormPair lastCallers() {
  std::array<LastCaller, kLastCallersRows> rows;
  rows.fill({"NoOne Yet", "NoMan's Land", "00-00-00 12:00", "am"});
  rows[0] = {"TWENTY-TWO CHARS NAME.", "A PLACE OF 22 LETTERS.", "12-21-26 11:58", "pm"};
  rows[1] = {"SAMPLE USER", "SOMEWHERE, ST", "12-21-26 09:30", "am"};
  rows[2] = {"SECOND USER", "ELSEWHERE", "12-20-26 01:05", "pm"};
  const std::string title = lastCallersTitle("Sample Board BBS");
  const auto [ansi, plain] =
      bothForms([&](BulletinForm form) { return lastCallersBulletinText(form, title, rows); });
  return {"last callers", ansi, plain, kLastCallersBandRows, {}};
}

FormPair newUsers() {
  const auto [ansi, plain] = bothForms([](BulletinForm form) {
    std::string out = newUsersHeader(form);
    std::string row;
    makeNewUserRow(form, "SAMPLE USER", "SOMEWHERE, ST", "12-03-26", row);
    out += row;
    makeNewUserRow(form, "A NAME OF THIRTY CHARACTERS...", "A PLACE OF THIRTY-ONE LETTERS..",
                   "12-19-26", row);
    return out + row + newUsersTrailer(form, {12, 21, "26"}, 2);
  });
  return {"new users", ansi, plain, {}, {}};
}

// A full list of ten, names of the full 30 columns and a count of six
// digits.
FormPair topList(TopListBulletin list, const char* bulletin) {
  std::vector<RankedName> ranked;
  for (int32_t i = 0; i < 12; ++i) ranked.push_back({"A NAME OF THIRTY CHARACTERS...", 999999 - i});
  const TopListHeading heading{"Sample Board BBS",
                               {HistoryPeriodKind::kYear, std::chrono::year(2026) / 1 / 1,
                                std::chrono::year(2026) / 12 / 31},
                               999999};
  const auto [ansi, plain] = bothForms(
      [&](BulletinForm form) { return topListBulletinText(form, list, heading, ranked); });
  return {bulletin, ansi, plain, {}, {}};
}

// Five-digit counts, and days of nothing among them.
FormPair activity() {
  std::array<DayActivity, kActivityDays> days;
  for (size_t i = 0; i < kActivityDays; ++i) {
    const auto date =
        std::chrono::sys_days(std::chrono::year(2026) / 12 / 1) + std::chrono::days(i);
    days[i] = {std::chrono::year_month_day(date), static_cast<int32_t>(i % 3 * 9999),
               static_cast<int32_t>(99999 - i)};
  }
  const auto [ansi, plain] = bothForms([&](BulletinForm form) {
    return activityBulletinText(form, "Sample Board BBS", days,
                                {HistoryPeriodKind::kWeek, 12345, 99999});
  });
  return {"activity", ansi, plain, {}, {}};
}

}  // namespace

TEST(BulletinFormsTest, TheTwoFormsOfEveryBulletinPutTheSameTextInTheSameColumns) {
  for (const FormPair& pair : {uploads(), statistics(), netMail(), downloads(), lastCallers(),
                               newUsers(), topList(TopListBulletin::kDownloads, "top downloads"),
                               topList(TopListBulletin::kCallers, "top callers"),
                               topList(TopListBulletin::kUploaders, "top uploaders"), activity()})
    expectFormsAgree(pair);
}

TEST(BulletinFormsTest, TheSampleBoardsBulletinsAgreeInBothForms) {
  testing::TempDir dir;
  const auto run = testing::runSampleBoard(dir);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const struct {
    const char* bulletin;
    int ansiLine;  // of the configuration; the plain form is the next line
    std::vector<int> ansiBandRows;
    std::vector<Difference> differences;
  } bulletins[] = {
      {"uploads", 3, {}, {}},
      {"new users", 5, {}, {}},
      {"statistics", 7, {}, {}},
      {"downloads", 9, {}, {}},
      {"net-mail", 12, kNetMailBandRows, netMailDifferences()},
      {"last callers", 15, kLastCallersBandRows, {}},
  };
  for (const auto& b : bulletins) {
    const std::string ansi = testing::readFile(dir.file(testing::sampleBoardLine(dir, b.ansiLine)));
    const std::string plain =
        testing::readFile(dir.file(testing::sampleBoardLine(dir, b.ansiLine + 1)));
    ASSERT_NE(ansi, "<missing>") << b.bulletin;
    ASSERT_NE(plain, "<missing>") << b.bulletin;
    expectFormsAgree({b.bulletin, ansi, plain, b.ansiBandRows, b.differences});
  }
}

}  // namespace kestrel
