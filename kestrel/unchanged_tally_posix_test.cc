// A night whose tally gains nothing leaves the tally in place as it is:
// not written again, and not sorted again when it is in order. The
// marker, the position and the bulletin move on with it as in any night.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "board/state_files.h"
#include "board/tally_record.h"
#include "kestrel/test_tally_run.h"
#include "platform/files.h"

namespace kestrel {
namespace {

using namespace kestrel::testing;

ino_t inodeOf(const char* path) {
  struct stat status {};
  EXPECT_EQ(::stat(path, &status), 0) << path;
  return status.st_ino;
}

// Sorts the records by their names' bytes, as kesorder orders them.
void sortByName(const std::string& path) {
  std::vector<TallyRecord> records = decodeTallyRecords(readFile(path));
  std::sort(records.begin(), records.end(), [](const TallyRecord& a, const TallyRecord& b) {
    return std::memcmp(a.fileName.data(), b.fileName.data(), a.fileName.size()) < 0;
  });
  writeFile(path, encodeTallyRecords(records));
}

class UnchangedTally : public InScratchDirectory {
 protected:
  // One run over log, sorted on request; the sorter's calls are counted.
  void run(const std::string& log, bool sort) {
    writeTallyBoard(log);
    ScreenConsole console;
    const RunOutcome outcome = runBoard({.configurationPath = kTallyRunConfiguration,
                                         .sort = sort,
                                         .sorter =
                                             [this](const std::string& path) {
                                               ++sorts_;
                                               sortByName(path);
                                               return std::string();
                                             }},
                                        console);
    ASSERT_EQ(outcome.exitCode, 0);
  }
  int sorts_ = 0;
};

// Two callers downloading in no name order, then one who downloads
// nothing, then one who downloads a new name.
const std::string kFirst = logStart() + callerRecord("1") + downloadLine("ZED.ZIP") +
                           callerRecord("2") + downloadLine("ALPHA.ZIP");
const std::string kNothingNew = kFirst + callerRecord("3");
const std::string kNewName = kNothingNew + callerRecord("4") + downloadLine("MID.ZIP");

TEST_F(UnchangedTally, ANightWithoutDownloadsLeavesTheTallyInPlace) {
  run(kFirst, false);
  const std::string tally = readFile(kTallyFile);
  const ino_t before = inodeOf(kTallyFile);
  const std::string bulletin = readFile("plain.bbs");
  run(kNothingNew, false);
  EXPECT_EQ(inodeOf(kTallyFile), before);
  EXPECT_EQ(readFile(kTallyFile), tally);
  EXPECT_EQ(readFile(kMarkerFile), "3\r\n");
  EXPECT_EQ(readFile("plain.bbs"), bulletin);
  EXPECT_FALSE(fileExists(kWorkingTallyFile));
  EXPECT_FALSE(fileExists(kMarkerCheckFile));

  run(kNewName, false);
  EXPECT_NE(inodeOf(kTallyFile), before);
  EXPECT_EQ(tallyOf(readFile(kTallyFile)),
            (std::vector<NameCount>{{"ZED.ZIP", 1}, {"ALPHA.ZIP", 1}, {"MID.ZIP", 1}}));
}

TEST_F(UnchangedTally, ASortedTallyIsNotSortedAgainButAnUnsortedOneIs) {
  run(kFirst, false);
  run(kNothingNew, true);  // in file order: sorted now
  EXPECT_EQ(sorts_, 1);
  EXPECT_EQ(tallyOf(readFile(kTallyFile)),
            (std::vector<NameCount>{{"ALPHA.ZIP", 1}, {"ZED.ZIP", 1}}));
  const ino_t sorted = inodeOf(kTallyFile);
  run(kNothingNew + callerRecord("5"), true);
  EXPECT_EQ(sorts_, 1);
  EXPECT_EQ(inodeOf(kTallyFile), sorted);
  EXPECT_EQ(readFile(kMarkerFile), "5\r\n");
  run(kNothingNew + callerRecord("5") + callerRecord("6") + downloadLine("MID.ZIP"),
      true);  // the new name is sorted in
  EXPECT_EQ(sorts_, 2);
  EXPECT_EQ(tallyOf(readFile(kTallyFile)),
            (std::vector<NameCount>{{"ALPHA.ZIP", 1}, {"MID.ZIP", 1}, {"ZED.ZIP", 1}}));
}

}  // namespace
}  // namespace kestrel
