// The downloads bulletin byte for byte: both forms with empty, full and
// partly filled last rows, wide fields, and caller text in every field.
#include "bulletins/downloads_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"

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

const std::string kPlainHeader = cp437(
    "╒═══════════════════════════════════════════════════════════════════════════╕\n"
    "│                              FILES DOWNLOADED                             │\n"
    "╞════════════╤═════╤════════════╤═════╤════════════╤═════╤════════════╤═════╡\n"
    "│  Filename  │Times│  Filename  │Times│  Filename  │Times│  Filename  │Times│\n"
    "╞════════════╪═════╪════════════╪═════╪════════════╪═════╪════════════╪═════╡\n");
const std::string kPlainFooter = cp437(
    "╞════════════╧═════╧════════════╧═════╪════════════╧═════╧════════════╧═════╡\n"
    "│       Downloads thru 01-05-93       │        Total Downloads 42           │\n"
    "╘═════════════════════════════════════╧═════════════════════════════════════╛\n");
const std::string kPlainRow1 =
    cp437("│    GAME.ZIP│    1│       A.ARC│    2│    UTIL.LZH│    3│       B.ZIP│    4│\n");

TEST(DownloadsBulletinText, PlainFormByNumberOfRecords) {
  static const struct {
    int records;
    const char* rows;
  } cases[] = {
      {0, ""},
      {4, ""},
      {5, "│    DOOR.ZIP│    5│            │     │            │     │            │     │\n"},
      {6, "│    DOOR.ZIP│    5│       C.TXT│    6│            │     │            │     │\n"},
      {7, "│    DOOR.ZIP│    5│       C.TXT│    6│    NEWS.ZIP│    7│            │     │\n"},
  };
  for (const auto& c : cases) {
    std::string rows = c.records >= 4 ? kPlainRow1 : "";
    rows += cp437(c.rows);
    EXPECT_EQ(downloadsBulletinText(BulletinForm::kPlain, named(c.records), "01-05-93", 42),
              kPlainHeader + rows + kPlainFooter)
        << c.records << " records";
  }
}

TEST(DownloadsBulletinText, AnsiFormWithAPartlyFilledRow) {
  const std::string expected = cp437(
      "\x1b[0;1;31m╒═══════════════════════════════════════════════════════════════════════════╕\n"
      "│\x1b[30C\x1b[33mFILES DOWNLOADED\x1b[29C\x1b[31m│\n"
      "╞════════════╤═════╤════════════╤═════╤════════════╤═════╤════════════╤═════╡\n"
      "│  \x1b[36mFilename  \x1b[31m│\x1b[36mTimes\x1b[31m│  \x1b[34mFilename  \x1b[31m│"
      "\x1b[34mTimes\x1b[31m│  \x1b[35mFilename  \x1b[31m│\x1b[35mTimes\x1b[31m│  "
      "\x1b[32mFilename  \x1b[31m│\x1b[32mTimes\x1b[31m│\n"
      "╞════════════╪═════╪════════════╪═════╪════════════╪═════╪════════════╪═════╡\n"
      "│\x1b[36m    GAME.ZIP\x1b[31m│\x1b[36m    1\x1b[31m"
      "│\x1b[34m       A.ARC\x1b[31m│\x1b[34m    2\x1b[31m"
      "│\x1b[35m    UTIL.LZH\x1b[31m│\x1b[35m    3\x1b[31m"
      "│\x1b[32m       B.ZIP\x1b[31m│\x1b[32m    4\x1b[31m│\n"
      "│\x1b[36m    DOOR.ZIP\x1b[31m│\x1b[36m    5\x1b[31m"
      "│\x1b[34m       C.TXT\x1b[31m│\x1b[34m    6\x1b[31m"
      "│\x1b[33m            \x1b[31m│\x1b[33m     \x1b[31m│\x1b[33m            \x1b[31m│"
      "\x1b[33m     \x1b[31m│\n"
      "╞════════════╧═════╧════════════╧═════╪════════════╧═════╧════════════╧═════╡\n"
      "│       \x1b[33mDownloads thru 01-05-93       \x1b[31m│\x1b[8C\x1b[33mTotal Downloads "
      "-7   \x1b[6C\x1b[31m  │\n"
      "╘═════════════════════════════════════╧═════════════════════════════════════╛\x1b[0m\n");
  EXPECT_EQ(downloadsBulletinText(BulletinForm::kAnsi, named(6), "01-05-93", -7), expected);
}

TEST(DownloadsBulletinText, AnsiFillersAfterOneAndThreeCells) {
  const std::string afterOne = cp437(
      "│\x1b[33m            \x1b[31m│\x1b[33m     \x1b[31m│\x1b[33m            \x1b[31m│"
      "\x1b[33m     \x1b[31m│\x1b[33m            \x1b[31m│\x1b[33m     \x1b[31m│\n");
  const std::string afterThree = cp437("│\x1b[33m            \x1b[31m│\x1b[33m     \x1b[31m│\n");
  const std::string five = downloadsBulletinText(BulletinForm::kAnsi, named(5), "", 0);
  const std::string seven = downloadsBulletinText(BulletinForm::kAnsi, named(7), "", 0);
  EXPECT_NE(five.find(cp437("\x1b[36m    DOOR.ZIP\x1b[31m│\x1b[36m    5\x1b[31m") + afterOne),
            std::string::npos);
  EXPECT_NE(seven.find(cp437("\x1b[35m    NEWS.ZIP\x1b[31m│\x1b[35m    7\x1b[31m") + afterThree),
            std::string::npos);
  // A full row and an empty tally add no filler at all.
  for (int records : {0, 4}) {
    const std::string text = downloadsBulletinText(BulletinForm::kAnsi, named(records), "", 0);
    EXPECT_EQ(text.find(cp437("\x1b[33m            ")), std::string::npos) << records;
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
