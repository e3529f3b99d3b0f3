/*
 * Checks the history lister at two levels: runKeshist called in this process, mostly on a test
 * history, and the built program run as a child. The fixture class writes a fresh history for each
 * of its tests, and the tables of cases compare exit code, output and messages. One test hands CSV
 * and JSON listings to a Python script together with the table of the same command.
 */
#include "keshist/keshist.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "keshist/test_history.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

using testing::readFile;

std::string fixture(const std::string& name) {
  return readFile(std::string(KESTREL_SOURCE_DIR) + "/keshist/testdata/" + name);
}

class KeshistTest : public ::testing::Test {
 protected:
  void SetUp() override { writeTestHistory(history_); }
  KeshistResult run(const std::vector<std::string>& arguments) {
    return runKeshist(arguments, history_);
  }
  testing::TempDir dir_;
  // Must stay below dir_: members are initialised in the order of their declaration, and this one
  // asks dir_ for its path. SetUp runs after both and fills the file.
  std::string history_ = dir_.file("keshist.db");
};

TEST_F(KeshistTest, ListsMatchTheirFixtures) {
  static const struct {
    std::vector<std::string> arguments;
    const char* fixture;
  } cases[] = {
      {{"days"}, "days.txt"},
      {{"weeks"}, "weeks.txt"},
      {{"months"}, "months.txt"},
      {{"years"}, "years.txt"},
      {{"days", "--from", "2000-01-01", "--to", "2000-01-02"}, "days_range.txt"},
      {{"top", "files"}, "top_files.txt"},
      {{"top", "callers", "--limit", "2"}, "top_callers_2.txt"},
      {{"top", "uploaders", "--year", "2000"}, "top_uploaders_2000.txt"},
      {{"top", "downloaders", "--week", "1999-12-29"}, "top_downloaders_week.txt"},
      {{"top", "files", "--day", "2000-01-01"}, "top_files_day.txt"},
      {{"top", "callers", "--month", "2000-01", "--format", "csv"}, "top_callers_month.csv"},
      {{"months", "--format", "json"}, "months.json"},
      {{"top", "files", "--month", "1999-11"}, "top_files_empty.txt"},
  };
  for (const auto& c : cases) {
    const KeshistResult result = run(c.arguments);
    EXPECT_EQ(result.exitCode, 0) << c.fixture << ": " << result.err;
    EXPECT_EQ(result.err, "") << c.fixture;
    // The comparison is byte for byte, so a shifted column or a changed line end fails too.
    EXPECT_EQ(result.out, fixture(c.fixture)) << c.fixture;
  }
}

TEST_F(KeshistTest, OptionsThatDoNotParseEndWithTwo) {
  static const struct {
    std::vector<std::string> arguments;
    // Null where the exact wording is left open; such cases are held only to the "keshist: "
    // prefix.
    const char* firstLine;
  } cases[] = {
      {{"top", "files", "--month", "2000-13"},
       "keshist: --month: \"2000-13\" is not a month (YYYY-MM)"},
      {{"top", "files", "--day", "2000-02-30"},
       "keshist: --day: \"2000-02-30\" is not a date (YYYY-MM-DD)"},
      {{"top", "files", "--week", "yesterday"},
       "keshist: --week: \"yesterday\" is not a date (YYYY-MM-DD)"},
      {{"top", "files", "--year", "99"}, "keshist: --year: \"99\" is not a year (YYYY)"},
      {{"top", "files", "--year", "2000", "--all"},
       "keshist: choose one period of --day, --week, --month, --year and --all"},
      {{"days", "--from", "01-05-93"}, "keshist: --from: \"01-05-93\" is not a date (YYYY-MM-DD)"},
      {{"days", "--from", "2000-02-01", "--to", "2000-01-01"},
       "keshist: --from 2000-02-01 comes after --to 2000-01-01"},
      {{"months", "--format", "xml"}, "keshist: --format: xml not in {table,csv,json}"},
      {{"top", "files", "--limit", "-1"}, nullptr},
      {{"top", "things"}, nullptr},
      {{"weekly"}, nullptr},
      {{}, nullptr},
  };
  for (const auto& c : cases) {
    const KeshistResult result = run(c.arguments);
    // back() on an empty vector is undefined, and the last case passes no arguments at all.
    const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.back();
    EXPECT_EQ(result.exitCode, 2) << shown;
    EXPECT_EQ(result.out, "") << shown;
    if (c.firstLine != nullptr) {
      // A line about --help follows the message of a parse error, so only the text up to the first
      // line end is compared.
      EXPECT_EQ(result.err.substr(0, result.err.find('\n')), c.firstLine) << shown;
    } else {
      // rfind from position 0 can match only at the start, so 0 means that err begins with the
      // prefix.
      EXPECT_EQ(result.err.rfind("keshist: ", 0), 0u) << shown << ": " << result.err;
    }
  }
}

TEST(Keshist, AHistoryThatCannotBeReadEndsWithOne) {
  testing::TempDir dir;
  // The file exists and can be read, but a run of 'x' lacks the header that an SQLite database
  // begins with, so it is refused for its content.
  testing::writeFile(dir.file("text.db"), std::string(4096, 'x'));
  // Not static, unlike the tables above, since its paths come from this run's temporary directory.
  const struct {
    std::optional<std::string> file;
    std::string err;
  } cases[] = {
      {dir.file("missing.db"), "History file " + dir.file("missing.db") + ": it does not exist\n"},
      {dir.file("text.db"),
       "History file " + dir.file("text.db") + ": it is not an SQLite database\n"},
      {dir.path(), "History file " + dir.path() + ": it is a directory\n"},
      {std::nullopt, "keshist: KESTREL_HISTORY is \"none\": this board keeps no history\n"},
  };
  for (const auto& c : cases) {
    const KeshistResult result = runKeshist({"months"}, c.file);
    EXPECT_EQ(result.exitCode, 1) << c.err;
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(KeshistTest, CsvAndJsonReadBackWithStandardParsers) {
  const std::string script = std::string(KESTREL_SOURCE_DIR) + "/keshist/check_listing.py";
  for (const char* format : {"csv", "json"}) {
    // Only the first list names its type: the loop deduces the element type from it, as bare inner
    // braces have none to offer.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"days"}, {"top", "callers"}, {"top", "files"}}) {
      std::vector<std::string> arguments = command;
      arguments.push_back("--format");
      arguments.push_back(format);
      const KeshistResult listing = run(arguments);
      ASSERT_EQ(listing.exitCode, 0);
      // The format was pushed last, so replacing the last argument repeats the same command as a
      // table.
      arguments.back() = "table";
      testing::writeFile(dir_.file("listing"), listing.out);
      testing::writeFile(dir_.file("table"), run(arguments).out);
      const testing::RunResult check = testing::runProgram(
          {"/usr/bin/python3", script, format, dir_.file("listing"), dir_.file("table")},
          dir_.path());
      EXPECT_EQ(check.exitCode, 0) << format << " " << command.back() << ": " << check.output;
    }
  }
}

TEST(KeshistProgram, AnswersHelpVersionAndExitCodes) {
  testing::TempDir dir;
  writeTestHistory(dir.file("keshist.db"));
  const std::string keshist = testing::programPath("keshist");
  const testing::RunResult version = testing::runProgram({keshist, "--version"}, dir.path());
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, std::string("keshist ") + KESTREL_VERSION + "\n");
  const testing::RunResult help = testing::runProgram({keshist, "--help"}, dir.path());
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output.rfind("Usage: keshist COMMAND [OPTIONS]\n", 0), 0u);
  // No variable is passed here, so the run relies on the default history, keshist.db in the
  // working directory, which is dir.
  const testing::RunResult months = testing::runProgram({keshist, "months"}, dir.path());
  EXPECT_EQ(months.exitCode, 0);
  EXPECT_EQ(months.output, fixture("months.txt"));
  // keshist.db still lies in the working directory, so the complaint about other.db shows that
  // KESTREL_HISTORY wins over the default.
  const testing::RunResult elsewhere = testing::runProgram(
      {keshist, "years"}, dir.path(), "", {"KESTREL_HISTORY=" + dir.file("other.db")});
  EXPECT_EQ(elsewhere.exitCode, 1);
  EXPECT_EQ(elsewhere.output, "History file " + dir.file("other.db") + ": it does not exist\n");
  const testing::RunResult bad =
      testing::runProgram({keshist, "top", "files", "--month", "13"}, dir.path());
  EXPECT_EQ(bad.exitCode, 2);
}

}  // namespace
}  // namespace kestrel
