// The downloads bulletin byte for byte: both forms with empty, full and
// partly filled last rows, wide fields, and what writing it does with
// the files, the sort option and the console.
#include "kestrel/downloads_bulletin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kestrel/run_state.h"
#include "kestrel/tally_run_for_tests.h"
#include "common/cp437.h"
#include "common/screen_model.h"
#include "testing/test_support.h"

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
    EXPECT_EQ(downloadsBulletinText(DownloadsForm::kPlain, named(c.records), "01-05-93", 42),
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
  EXPECT_EQ(downloadsBulletinText(DownloadsForm::kAnsi, named(6), "01-05-93", -7), expected);
}

TEST(DownloadsBulletinText, AnsiFillersAfterOneAndThreeCells) {
  const std::string afterOne = cp437(
      "│\x1b[33m            \x1b[31m│\x1b[33m     \x1b[31m│\x1b[33m            \x1b[31m│"
      "\x1b[33m     \x1b[31m│\x1b[33m            \x1b[31m│\x1b[33m     \x1b[31m│\n");
  const std::string afterThree = cp437("│\x1b[33m            \x1b[31m│\x1b[33m     \x1b[31m│\n");
  const std::string five = downloadsBulletinText(DownloadsForm::kAnsi, named(5), "", 0);
  const std::string seven = downloadsBulletinText(DownloadsForm::kAnsi, named(7), "", 0);
  EXPECT_NE(five.find(cp437("\x1b[36m    DOOR.ZIP\x1b[31m│\x1b[36m    5\x1b[31m") + afterOne),
            std::string::npos);
  EXPECT_NE(seven.find(cp437("\x1b[35m    NEWS.ZIP\x1b[31m│\x1b[35m    7\x1b[31m") + afterThree),
            std::string::npos);
  // A full row and an empty tally add no filler at all.
  for (int records : {0, 4}) {
    const std::string text = downloadsBulletinText(DownloadsForm::kAnsi, named(records), "", 0);
    EXPECT_EQ(text.find(cp437("\x1b[33m            ")), std::string::npos) << records;
  }
}

TEST(DownloadsBulletinText, WideFieldsAreNotCut) {
  const std::vector<TallyRecord> records = {TallyRecord::named("ABCDEFGHI.ZIP", -32768)};
  const std::string text = downloadsBulletinText(DownloadsForm::kPlain, records, "1-5-93", 1234567);
  EXPECT_NE(text.find(cp437("│ABCDEFGHI.ZIP│-32768│")), std::string::npos);
  EXPECT_NE(text.find(cp437(
                "│       Downloads thru 1-5-93       │        Total Downloads 1234567        │\n")),
            std::string::npos);
}

}  // namespace
}  // namespace kestrel

namespace kestrel {
namespace {

using namespace kestrel::testing;

class DownloadsBulletinRuns : public kestrel::testing::InScratchDirectory {};

const std::string kUnsortedLog = logStart() + callerRecord("1") + downloadLine("ZOO.ZIP") +
                                 downloadLine("APE.ZIP") + downloadLine("zoo.zip") +
                                 downloadLine("ZOO.ZIP");
const std::vector<NameCount> kUnsorted = {{"ZOO.ZIP", 2}, {"APE.ZIP", 1}, {"zoo.zip", 1}};
const std::vector<NameCount> kSorted = {{"APE.ZIP", 1}, {"ZOO.ZIP", 2}, {"zoo.zip", 1}};

std::vector<TallyRecord> recordsOf(const std::vector<NameCount>& tally) {
  return decodeTallyRecords(tallyBytes(tally));
}

TEST_F(DownloadsBulletinRuns, ListsInFileOrderOrSortedOnRequest) {
  static const struct {
    char sortOption;
    bool sorted;
  } cases[] = {{0, false}, {'X', false}, {'S', true}};
  for (const auto& c : cases) {
    for (const char* name : {"kestally.dat", "kestrel.dat", "plain.bbs", "ansi.bbs"}) {
      removeFile(name);
    }
    // A first run, then a later run over a grown log.
    runTally(kUnsortedLog, {.sortOption = c.sortOption});
    const auto later = runTally(kUnsortedLog + callerRecord("2") + downloadLine("APE.ZIP"),
                                {.sortOption = c.sortOption});
    std::vector<NameCount> want = c.sorted ? kSorted : kUnsorted;
    (c.sorted ? want[0] : want[1]).count++;
    EXPECT_EQ(tallyOf(readFile("kestally.dat")), want) << c.sortOption;
    EXPECT_EQ(readFile("plain.bbs"),
              crlf(downloadsBulletinText(DownloadsForm::kPlain, recordsOf(want), "01-05-93", 5)));
    EXPECT_EQ(readFile("ansi.bbs"),
              crlf(downloadsBulletinText(DownloadsForm::kAnsi, recordsOf(want), "01-05-93", 5)));
    EXPECT_EQ(later.screen.textAt(1, 13, 50), "Creating Downloads Files plain.bbs and ansi.bbs...");
    EXPECT_FALSE(fileExists("kestally.new"));
    EXPECT_FALSE(fileExists("kestally.tmp"));
  }
}

TEST_F(DownloadsBulletinRuns, FirstRunWithSortSortsTheTallyItself) {
  runTally(kUnsortedLog, {.sortOption = 'S'});
  EXPECT_EQ(tallyOf(readFile("kestally.dat")), kSorted);
  EXPECT_FALSE(fileExists("kestally.new"));
  EXPECT_EQ(readFile("kestrel.dat"), "1\r\n");
}

TEST_F(DownloadsBulletinRuns, OneFormOnly) {
  const auto run = runTally(kUnsortedLog, {.ansiPath = "NONE"});
  EXPECT_FALSE(fileExists("ansi.bbs"));
  EXPECT_FALSE(fileExists("NONE"));
  EXPECT_EQ(
      readFile("plain.bbs"),
      crlf(downloadsBulletinText(DownloadsForm::kPlain, recordsOf(kUnsorted), "01-05-93", 4)));
  EXPECT_EQ(run.screen.textAt(1, 13, 46), "Creating Downloads Files plain.bbs and NONE...");
}

TEST_F(DownloadsBulletinRuns, BulletinThatCannotBeCreatedStopsWithTheTallyAndMarkerUntouched) {
  writeFile("kestally.dat", tallyBytes({{"OLD.ZIP", 3}}));
  writeFile("kestrel.dat", "1\r\n");
  const auto run = runTally(kUnsortedLog + callerRecord("2") + downloadLine("NEW.ZIP"),
                            {.ansiPath = "no/such/dir/ansi.bbs"});
  EXPECT_TRUE(run.stopped);
  EXPECT_EQ(run.stopPath, "no/such/dir/ansi.bbs");
  // The plain file is opened first and stays behind, empty.
  EXPECT_EQ(readFile("plain.bbs"), "");
  EXPECT_EQ(tallyOf(readFile("kestally.dat")), (std::vector<NameCount>{{"OLD.ZIP", 3}}));
  EXPECT_EQ(readFile("kestrel.dat"), "1\r\n");
}

}  // namespace
}  // namespace kestrel
