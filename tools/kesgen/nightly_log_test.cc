// The night-by-night caller log: its files, its rotations, and kestrel
// run on it night after night by scripts/play-nights.sh counting every
// download once.
#include "tools/kesgen/nightly_log.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "board/tally_record.h"
#include "testing/test_support.h"
#include "tools/kesgen/board_generator.h"

namespace kestrel::bench {
namespace {

using kestrel::testing::readFile;
using kestrel::testing::TempDir;

BoardOptions nightlyBoard(const std::string& directory, uint32_t nights, uint64_t callers) {
  BoardOptions options;
  options.directory = directory;
  options.nights = nights;
  options.today = {2027, 1, 2};
  options.log.callers = callers;
  options.log.names = 60;
  options.netMailRuns = 3;
  options.users = 5;
  options.localConfiguration = true;
  return options;
}

BoardSummary generate(const BoardOptions& options) {
  BoardSummary summary;
  std::string error;
  EXPECT_TRUE(generateBoard(options, summary, error)) << error;
  return summary;
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos;
       start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The nights' files in order; the text of each.
std::map<std::string, std::string> nightsOf(const TempDir& dir) {
  std::map<std::string, std::string> nights;
  for (const std::string& name : testing::namesIn(dir.file("nights")))
    nights[name] = readFile(dir.file("nights/" + name));
  return nights;
}

std::string hostDateOf(const std::string& name) {  // "0008-2026-12-01.new" -> "12-01-26"
  return name.substr(10, 2) + "-" + name.substr(13, 2) + "-" + name.substr(7, 2);
}

// Forty nights up to 2 January 2027, rotated monthly: a new log on the
// first night, on 1 December and on 1 January, each starting with the
// kit's rotation line dated the night before; every call of a night's
// file is dated that night, and the caller numbers run on across the
// rotations.
TEST(NightlyLog, EachNightHoldsItsOwnCallsAndTheLogIsRotatedMonthly) {
  TempDir dir;
  const BoardSummary summary = generate(nightlyBoard(dir.path(), 40, 1200));
  EXPECT_EQ(summary.nights, 40u);
  EXPECT_EQ(summary.rotations, 2u);
  EXPECT_EQ(readFile(dir.file("CALLERS.LOG")), "<missing>");
  const auto nights = nightsOf(dir);
  ASSERT_EQ(nights.size(), 40u);
  EXPECT_EQ(nights.begin()->first, "0001-2026-11-24.new");
  EXPECT_EQ(nights.rbegin()->first, "0040-2027-01-02.add");
  std::vector<std::string> rotated;
  uint64_t callers = 0;
  int64_t lastNumber = -1;
  for (const auto& [name, text] : nights) {
    const std::vector<std::string> lines = linesOf(text);
    ASSERT_FALSE(lines.empty()) << name;
    if (name.ends_with(".new") && name != nights.begin()->first) {
      rotated.push_back(name);
      EXPECT_EQ(lines[0].rfind("Caller log rotated on ", 0), 0u) << lines[0];
    }
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i].rfind("CALLER # ", 0) != 0) continue;
      ++callers;
      const int64_t number = std::stoll(lines[i].substr(9));
      if (lastNumber >= 0) {
        EXPECT_EQ(number, lastNumber + 1) << name;
      }
      lastNumber = number;
      EXPECT_TRUE(lines[i + 1].ends_with(" on " + hostDateOf(name))) << name << lines[i + 1];
    }
  }
  EXPECT_EQ(rotated, (std::vector<std::string>{"0008-2026-12-01.new", "0039-2027-01-01.new"}));
  EXPECT_EQ(linesOf(nights.at("0008-2026-12-01.new"))[0],
            "Caller log rotated on 11-30-26 at 23:59");
  EXPECT_EQ(callers, 1200u);
}

// Which nights start a new log, by the rotation asked for; nights
// without a call still have their file.
TEST(NightlyLog, RotationsFallWhereAsked) {
  static const struct {
    Rotation rotation;
    std::vector<std::string> fresh;
  } cases[] = {
      {{Rotation::Kind::kNever, 0}, {"0001-2026-12-24.new"}},
      {{Rotation::Kind::kEveryNights, 4},
       {"0001-2026-12-24.new", "0005-2026-12-28.new", "0009-2027-01-01.new"}},
      {{Rotation::Kind::kMonthly, 0}, {"0001-2026-12-24.new", "0009-2027-01-01.new"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    BoardOptions options = nightlyBoard(dir.path(), 10, 3);
    options.rotation = c.rotation;
    generate(options);
    std::vector<std::string> fresh;
    const auto nights = nightsOf(dir);
    EXPECT_EQ(nights.size(), 10u);
    for (const auto& [name, text] : nights)
      if (name.ends_with(".new")) fresh.push_back(name);
    EXPECT_EQ(fresh, c.fresh);
  }
}

// kestrel run after each night, the log rotated as the files say: the
// tally ends with every download line of every night counted once.
TEST(NightlyLog, KestrelNightAfterNightTalliesEveryDownloadOnce) {
  TempDir dir;
  BoardOptions options = nightlyBoard(dir.path(), 35, 700);
  options.log.downloads = 2000;
  generate(options);
  std::map<std::string, int> expected;
  for (const auto& [name, text] : nightsOf(dir)) {
    for (const std::string& line : linesOf(text)) {
      const size_t at = line.find("  Downloaded ");
      if (at == std::string::npos) continue;
      const size_t slash = line.rfind('\\');
      ++expected[line.substr(slash + 1, line.find(' ', slash) - slash - 1)];
    }
  }
  const testing::RunResult run =
      testing::runProgram({"/bin/bash", std::string(KESTREL_SOURCE_DIR) + "/scripts/play-nights.sh",
                           dir.path(), testing::programPath("kestrel"), "ALONE.CFG", "S"},
                          dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::map<std::string, int> tallied;
  for (const TallyRecord& record : decodeTallyRecords(readFile(dir.file("kestally.dat"))))
    tallied[std::string(record.name())] = record.count;
  EXPECT_EQ(tallied, expected);
  // Nights 3 and 34 are 1 December and 1 January.
  EXPECT_NE(readFile(dir.file("CALLERS.LOG.0002")), "<missing>");
  EXPECT_NE(readFile(dir.file("CALLERS.LOG.0033")), "<missing>");
}

}  // namespace
}  // namespace kestrel::bench
