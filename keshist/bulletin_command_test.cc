// keshist bulletin over the small history of test_history.h: each
// bulletin's two files as its fixtures hold them (figures counted by
// hand from that history), and the command lines and files it refuses.
#include <gtest/gtest.h>

#include "history/history_database.h"
#include "keshist/keshist.h"
#include "keshist/test_history.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::readFile;

std::string fixture(const std::string& name) {
  return readFile(std::string(KESTREL_SOURCE_DIR) + "/keshist/testdata/" + name);
}

class BulletinCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { writeTestHistory(history_); }
  KeshistResult run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "bulletin");
    return runKeshist(arguments, history_);
  }
  testing::TempDir dir_;
  std::string history_ = dir_.file("keshist.db");
};

// The last run was on Monday 3 January 2000: its week is that day alone
// so far, its month and year the first three days; all time starts on
// 30 December. Files that stood there before are replaced whole.
TEST_F(BulletinCommandTest, EachBulletinWritesBothFormsOfItsPeriod) {
  static const struct {
    std::vector<std::string> arguments;
    const char* fixture;
  } cases[] = {
      {{"top-downloads", "--week"}, "bulletin-top-downloads-week"},
      {{"top-callers"}, "bulletin-top-callers-month"},
      {{"top-uploaders", "--year"}, "bulletin-top-uploaders-year"},
      {{"activity", "--all"}, "bulletin-activity-all"},
  };
  for (const auto& c : cases) {
    const std::string ansi = dir_.file("BULL.ANS");
    const std::string plain = dir_.file("BULL.BBS");
    testing::writeFile(ansi, std::string(5000, 'o'));
    testing::writeFile(plain, std::string(5000, 'o'));
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--ansi", ansi, "--plain", plain});
    const KeshistResult result = run(arguments);
    EXPECT_EQ(result.exitCode, 0) << c.fixture << ": " << result.err;
    EXPECT_EQ(result.out + result.err, "") << c.fixture;
    EXPECT_EQ(readFile(ansi), fixture(std::string(c.fixture) + ".ans")) << c.fixture;
    EXPECT_EQ(readFile(plain), fixture(std::string(c.fixture) + ".bbs")) << c.fixture;
  }
}

TEST_F(BulletinCommandTest, OneFormAloneIsWrittenAlone) {
  const KeshistResult result = run({"activity", "--all", "--plain", dir_.file("A.BBS")});
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(readFile(dir_.file("A.BBS")), fixture("bulletin-activity-all.bbs"));
  EXPECT_EQ(testing::namesIn(dir_), (std::vector<std::string>{"A.BBS", "keshist.db"}));
}

// A command line that names no file, two periods, or a file that the
// bulletin would destroy: exit code 2, and nothing written.
TEST_F(BulletinCommandTest, CommandLinesThatCannotBeDoneEndWithTwo) {
  const std::string a = dir_.file("A.ANS");
  static const struct {
    std::vector<std::string> arguments;
    std::string firstLine;
  } cases[] = {
      {{"top-callers"}, "keshist: name the files to write with --ansi PATH, --plain PATH or both"},
      {{"top-callers", "--week", "--all", "--ansi", a},
       "keshist: choose one period of --week, --month, --year and --all"},
      {{"activity", "--ansi", a, "--plain", a},
       "keshist: --ansi and --plain name the same file, " + a},
      {{"activity", "--plain", history_}, "keshist: --plain " + history_ + " is the history file"},
      {{"top-files", "--ansi", a}, ""},
      {{"top-callers", "--day", "2000-01-01", "--ansi", a}, ""},
  };
  for (const auto& c : cases) {
    const KeshistResult result = run(c.arguments);
    EXPECT_EQ(result.exitCode, 2) << c.firstLine;
    if (!c.firstLine.empty()) {
      EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.firstLine);
    }
    EXPECT_EQ(testing::namesIn(dir_), std::vector<std::string>{"keshist.db"}) << c.firstLine;
  }
}

// A form that cannot be made leaves the other form's old file as it was;
// a history with no run yet has no day to draw from.
TEST_F(BulletinCommandTest, FailuresEndWithOneAndLeaveTheOldBulletins) {
  const std::string ansi = dir_.file("A.ANS");
  testing::writeFile(ansi, "old");
  const std::string nowhere = dir_.file("no/such/directory/A.BBS");
  const KeshistResult unwritable = run({"top-downloads", "--ansi", ansi, "--plain", nowhere});
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_EQ(unwritable.err.rfind("keshist: cannot write " + nowhere + ": ", 0), 0u)
      << unwritable.err;
  EXPECT_EQ(readFile(ansi), "old");

  testing::TempDir fresh;
  const std::string empty = fresh.file("keshist.db");
  ASSERT_TRUE(HistoryDatabase().open(empty, HistoryDatabase::Use::kRecord).isOk());
  const KeshistResult none = runKeshist({"bulletin", "activity", "--ansi", ansi}, empty);
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.err, "History file " + empty + ": no run recorded yet, so no bulletin to draw\n");
  EXPECT_EQ(readFile(ansi), "old");
}

// The program in a board's directory: the history of KESTREL_HISTORY,
// and no form over a file that the programs keep there.
TEST(BulletinProgram, WritesInTheBoardsDirectoryAndSparesItsKeptFiles) {
  testing::TempDir dir;
  writeTestHistory(dir.file("history.db"));
  const std::string keshist = testing::programPath("keshist");
  const std::vector<std::string> environment = {"KESTREL_HISTORY=" + dir.file("history.db")};
  const testing::RunResult kept = testing::runProgram(
      {keshist, "bulletin", "top-callers", "--plain", "kestally.dat"}, dir.path(), "", environment);
  EXPECT_EQ(kept.exitCode, 2);
  EXPECT_EQ(kept.output.substr(0, kept.output.find('\n')),
            "keshist: --plain kestally.dat is the download tally");
  const testing::RunResult written = testing::runProgram(
      {keshist, "bulletin", "top-callers", "--ansi", "TOP.ANS", "--plain", "TOP.BBS"}, dir.path(),
      "", environment);
  EXPECT_EQ(written.exitCode, 0) << written.output;
  EXPECT_EQ(readFile(dir.file("TOP.ANS")), fixture("bulletin-top-callers-month.ans"));
  EXPECT_EQ(readFile(dir.file("TOP.BBS")), fixture("bulletin-top-callers-month.bbs"));
}

}  // namespace
}  // namespace kestrel
