// The downloads bulletin byte for byte: both forms with empty, full and
// partly filled last rows, wide fields, and caller text in every field.
#include "bulletins/downloads_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/expected_bulletins.h"
#include "testing/test_support.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

std::vector<TallyRecord> named(int count) {
  static const char* const kNames[] = {"GAME.ZIP", "A.ARC", "UTIL.LZH", "B.ZIP",
                                       "DOOR.ZIP", "C.TXT", "NEWS.ZIP"};
  std::vector<TallyRecord> out;
  for (int i = 0; i < count; ++i)
    out.push_back(TallyRecord::named(kNames[i], static_cast<int16_t>(i + 1)));
  return out;
}

// Both forms by the number of records: an empty tally, a full row, and a
// last row of one, two and three cells with the filler that closes it.
// The expected files hold the bulletin files' bytes.
TEST(DownloadsBulletinText, BothFormsByNumberOfRecords) {
  for (int records : {0, 4, 5, 6, 7}) {
    for (const auto& [form, extension] :
         {std::pair{BulletinForm::kAnsi, ".ans"}, std::pair{BulletinForm::kPlain, ".bbs"}}) {
      const std::string name = "downloads-" + std::to_string(records) + extension;
      const int32_t total = form == BulletinForm::kAnsi ? -7 : 42;
      EXPECT_EQ(testing::crlf(downloadsBulletinText(form, named(records), "01-05-93", total)),
                expectedBulletin(name))
          << name;
    }
  }
}

TEST(DownloadsBulletinText, WideFieldsAreNotCut) {
  const std::vector<TallyRecord> records = {TallyRecord::named("ABCDEFGHI.ZIP", -32768)};
  const std::string text = downloadsBulletinText(BulletinForm::kPlain, records, "1-5-93", 1234567);
  EXPECT_NE(text.find(cp437("│ABCDEFGHI.ZIP│-32768│")), std::string::npos);
  EXPECT_NE(text.find(cp437(
                "│       Downloads thru 1-5-93       │        Total Downloads 1234567        │\n")),
            std::string::npos);
}

// Names and dates come from the caller log: a caller who downloads
// "\x1b[2J" must not clear the screen of every reader of the bulletin.
TEST(DownloadsBulletinText, CallerTextHasItsControlBytesWrittenAsBlanks) {
  const std::vector<TallyRecord> hostile = {TallyRecord::named("\x1b[2J\x07.ZIP", 3),
                                            TallyRecord::named("\x01\x1f\x7f\x8e.ARC", 1)};
  const std::vector<TallyRecord> blanked = {TallyRecord::named(" [2J .ZIP", 3),
                                            TallyRecord::named("   \x8e.ARC", 1)};
  for (BulletinForm form : {BulletinForm::kAnsi, BulletinForm::kPlain}) {
    EXPECT_EQ(downloadsBulletinText(form, hostile, "\x1b[5n-93", 4),
              downloadsBulletinText(form, blanked, " [5n-93", 4));
  }
  const std::string bar = cp437("│");
  const std::string cells =
      bar + "    [2J .ZIP" + bar + "    3" + bar + "       \x8e.ARC" + bar + "    1";
  EXPECT_NE(downloadsBulletinText(BulletinForm::kPlain, hostile, "", 0).find(cells),
            std::string::npos);
}

// The date is taken as a C string: a zero byte ends it, in both forms.
TEST(DownloadsBulletinText, ADateEndsAtItsFirstZeroByte) {
  const std::string date(
      "01-0\0"
      "5-93",
      8);
  for (BulletinForm form : {BulletinForm::kAnsi, BulletinForm::kPlain}) {
    EXPECT_EQ(downloadsBulletinText(form, named(1), date, 1),
              downloadsBulletinText(form, named(1), "01-0", 1));
  }
}

}  // namespace
}  // namespace kestrel
