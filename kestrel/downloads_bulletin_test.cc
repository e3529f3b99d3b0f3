// What writing the downloads bulletin does with the files, the sort
// option and the console; the bulletin's bytes are those of its text
// (bulletins/downloads_text.h).
#include "kestrel/downloads_bulletin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bulletins/downloads_text.h"
#include "console/screen_model.h"
#include "kestrel/test_tally_run.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using namespace kestrel::testing;

// The tests name their files by bare relative names, so they depend on the scratch directory being
// the current one.
class DownloadsBulletinRuns : public kestrel::testing::InScratchDirectory {};

// ZOO.ZIP comes twice and zoo.zip once: the tally keeps names that differ only in case apart, in
// the order they are first seen.
const std::string kUnsortedLog = logStart() + callerRecord("1") + downloadLine("ZOO.ZIP") +
                                 downloadLine("APE.ZIP") + downloadLine("zoo.zip") +
                                 downloadLine("ZOO.ZIP");
const std::vector<NameCount> kUnsorted = {{"ZOO.ZIP", 2}, {"APE.ZIP", 1}, {"zoo.zip", 1}};
// Capitals sort before small letters, so zoo.zip stays last, and each count moves with its name.
const std::vector<NameCount> kSorted = {{"APE.ZIP", 1}, {"ZOO.ZIP", 2}, {"zoo.zip", 1}};

// Goes through the tally's file bytes and back, because the bulletin text is made from records,
// not from name and count pairs.
std::vector<TallyRecord> recordsOf(const std::vector<NameCount>& tally) {
  return decodeTallyRecords(tallyBytes(tally));
}

TEST_F(DownloadsBulletinRuns, ListsInFileOrderOrSortedOnRequest) {
  static const struct {
    char sortOption;
    bool sorted;
  } cases[] = {{0, false}, {'X', false}, {'S', true}};
  for (const auto& c : cases) {
    // Without kestally.dat the next run is a first run, so no case adds to the counts of the case
    // before it.
    for (const char* name : {"kestally.dat", "kestrel.dat", "plain.bbs", "ansi.bbs"}) {
      removeFile(name);
    }
    // A first run, then a later run over a grown log.
    runTally(kUnsortedLog, {.sortOption = c.sortOption});
    // Only caller 2 lies after the marker, so this run adds one APE.ZIP and the total goes from 4
    // to 5; counting the whole log again would give 9.
    const auto later = runTally(kUnsortedLog + callerRecord("2") + downloadLine("APE.ZIP"),
                                {.sortOption = c.sortOption});
    // APE.ZIP, the one count that grows, stands first in the sorted list and second in the
    // unsorted one.
    std::vector<NameCount> want = c.sorted ? kSorted : kUnsorted;
    (c.sorted ? want[0] : want[1]).count++;
    EXPECT_EQ(tallyOf(readFile("kestally.dat")), want) << c.sortOption;
    EXPECT_EQ(readFile("plain.bbs"),
              crlf(downloadsBulletinText(BulletinForm::kPlain, recordsOf(want), "01-05-93", 5)));
    EXPECT_EQ(readFile("ansi.bbs"),
              crlf(downloadsBulletinText(BulletinForm::kAnsi, recordsOf(want), "01-05-93", 5)));
    // The last argument is the length of the expected message, here 50 characters; it must change
    // with the file names.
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
  // A form set to NONE is not opened, and no file of that name may appear, yet the status line
  // still shows the configured word.
  const auto run = runTally(kUnsortedLog, {.ansiPath = "NONE"});
  EXPECT_FALSE(fileExists("ansi.bbs"));
  EXPECT_FALSE(fileExists("NONE"));
  EXPECT_EQ(readFile("plain.bbs"),
            crlf(downloadsBulletinText(BulletinForm::kPlain, recordsOf(kUnsorted), "01-05-93", 4)));
  EXPECT_EQ(run.screen.textAt(1, 13, 46), "Creating Downloads Files plain.bbs and NONE...");
}

TEST_F(DownloadsBulletinRuns, BulletinThatCannotBeCreatedStopsWithTheTallyAndMarkerUntouched) {
  // An existing tally and marker make this a later run. OLD.ZIP is not in the log, so finding it
  // afterwards shows that the old tally survived.
  writeFile("kestally.dat", tallyBytes({{"OLD.ZIP", 3}}));
  writeFile("kestrel.dat", "1\r\n");
  const auto run = runTally(kUnsortedLog + callerRecord("2") + downloadLine("NEW.ZIP"),
                            {.ansiPath = "no/such/dir/ansi.bbs"});
  EXPECT_TRUE(run.stopped);
  EXPECT_EQ(run.stopPath, "no/such/dir/ansi.bbs");
  // The plain file is opened first; the run stopped, it is not put in place.
  EXPECT_EQ(readFile("plain.bbs"), "<missing>");
  // A commit would have added NEW.ZIP and moved the marker to 2.
  EXPECT_EQ(tallyOf(readFile("kestally.dat")), (std::vector<NameCount>{{"OLD.ZIP", 3}}));
  EXPECT_EQ(readFile("kestrel.dat"), "1\r\n");
}

}  // namespace
}  // namespace kestrel
