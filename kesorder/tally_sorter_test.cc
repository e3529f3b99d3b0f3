// Tests of kesorder: the ordering and deduplication rules on records, and
// the program itself on files: messages, exit codes, and that the input is
// only ever replaced by a complete sorted copy.
#include "kesorder/tally_sorter.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "board/board_lock.h"
#include "board/tally_record.h"
#include "platform/file_lock.h"
#include "platform/files.h"
#include "testing/program_streams.h"
#include "testing/test_support.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

using testing::programPath;
using testing::readFile;
using testing::runProgram;
using testing::TempDir;
using testing::writeFile;

struct Named {
  std::string name;
  int16_t count;
};

std::vector<TallyRecord> records(const std::vector<Named>& named) {
  std::vector<TallyRecord> out;
  for (const auto& n : named) out.push_back(TallyRecord::named(n.name, n.count));
  return out;
}

std::string formatName(int i) { return formatText("F%07d.ZIP", i); }

std::string tallyBytes(const std::vector<Named>& named) {
  return encodeTallyRecords(records(named));
}

// The sort by keys, and the stable sort of whole records (the one a tally
// of more names than the keys can place takes) giving the same bytes.
std::string sorted(const std::vector<Named>& named) {
  const std::string bytes = tallyBytes(named);
  const std::string byKeys = sortTallyBytes(bytes);
  EXPECT_TRUE(sortTallyBytes(bytes, 0) == byKeys) << "the stable sort of whole records";
  return byKeys;
}

TEST(SortTallyBytes, OrdersAndDeduplicates) {
  static const struct {
    const char* what;
    std::vector<Named> in, out;
  } cases[] = {
      {"empty", {}, {}},
      {"first of a name wins",
       {{"B.ZIP", 3}, {"A.ZIP", 1}, {"B.ZIP", 9}},
       {{"A.ZIP", 1}, {"B.ZIP", 3}}},
      {"digits, capitals, small letters",
       {{"game.zip", 1}, {"GAME.ZIP", 2}, {"1GAME.ZIP", 3}},
       {{"1GAME.ZIP", 3}, {"GAME.ZIP", 2}, {"game.zip", 1}}},
      {"a prefix sorts first", {{"AB", 1}, {"A", 2}}, {{"A", 2}, {"AB", 1}}},
      {"bytes compare unsigned", {{"\xC7X", 1}, {"zz", 2}}, {{"zz", 2}, {"\xC7X", 1}}},
      {"the ninth byte on decides",
       {{"ABCDEFGHJ", 1}, {"ABCDEFGHI\xFF", 2}, {"ABCDEFGH", 3}},
       {{"ABCDEFGH", 3}, {"ABCDEFGHI\xFF", 2}, {"ABCDEFGHJ", 1}}},
      {"empty names dropped", {{"", 5}, {"B", 1}, {"", 6}}, {{"B", 1}}},
      {"13-character names",
       {{"ZZZZZZZZZ.ZIP", 1}, {"ZZZZZZZZZ.ZI", 2}},
       {{"ZZZZZZZZZ.ZI", 2}, {"ZZZZZZZZZ.ZIP", 1}}},
      {"sorted stays as it is",
       {{"A", 1}, {"B", -2}, {"C", 32767}},
       {{"A", 1}, {"B", -2}, {"C", 32767}}},
  };
  for (const auto& c : cases) EXPECT_EQ(sorted(c.in), tallyBytes(c.out)) << c.what;
}

// A tally sorted before, with names appended since: the ordered head is
// merged with the sorted rest, and the result is that of sorting it all.
TEST(SortTallyBytes, MergesAnOrderedHeadWithTheRest) {
  static const struct {
    const char* what;
    std::vector<Named> in, out;
  } cases[] = {
      {"sorted head, unsorted tail",
       {{"A", 1}, {"C", 2}, {"E", 3}, {"D", 4}, {"B", 5}},
       {{"A", 1}, {"B", 5}, {"C", 2}, {"D", 4}, {"E", 3}}},
      {"all unsorted",
       {{"E", 1}, {"D", 2}, {"C", 3}, {"B", 4}, {"A", 5}},
       {{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}, {"E", 1}}},
      {"tail below the whole head",
       {{"D", 1}, {"E", 2}, {"B", 3}, {"A", 4}},
       {{"A", 4}, {"B", 3}, {"D", 1}, {"E", 2}}},
      {"tail above the whole head", {{"A", 1}, {"E", 2}, {"D", 3}}, {{"A", 1}, {"D", 3}, {"E", 2}}},
      {"the head's record of a name in both stays",
       {{"A", 1}, {"C", 2}, {"E", 3}, {"C", 9}, {"B", 5}, {"E", 8}, {"A", 7}},
       {{"A", 1}, {"B", 5}, {"C", 2}, {"E", 3}}},
      {"repeats in the tail: the first stays",
       {{"A", 1}, {"C", 2}, {"D", 4}, {"B", 5}, {"D", 7}, {"B", 6}},
       {{"A", 1}, {"B", 5}, {"C", 2}, {"D", 4}}},
      {"repeats side by side in the head",
       {{"A", 1}, {"A", 2}, {"C", 3}, {"C", 4}, {"B", 5}},
       {{"A", 1}, {"B", 5}, {"C", 3}}},
      {"every tail name in the head",
       {{"A", 1}, {"B", 2}, {"C", 3}, {"B", 4}, {"A", 5}},
       {{"A", 1}, {"B", 2}, {"C", 3}}},
      {"empty names in head and tail",
       {{"A", 1}, {"", 2}, {"C", 3}, {"", 4}, {"B", 5}},
       {{"A", 1}, {"B", 5}, {"C", 3}}},
  };
  for (const auto& c : cases) EXPECT_EQ(sorted(c.in), tallyBytes(c.out)) << c.what;
}

// Many names, many of the tail's also in the head, against the rule
// itself: every name once, in byte order, with its first record's count.
TEST(SortTallyBytes, LongHeadAndTailGiveTheFirstRecordOfEveryName) {
  std::vector<Named> named;
  for (int i = 0; i < 4000; ++i) named.push_back({formatName(i * 3), static_cast<int16_t>(i)});
  for (int i = 0; i < 3000; ++i)
    named.push_back({formatName((i * 7919) % 15000), static_cast<int16_t>(-i)});
  std::map<std::string, int16_t> first;
  for (const auto& n : named) first.emplace(n.name, n.count);
  std::vector<Named> want;
  for (const auto& [name, count] : first) want.push_back({name, count});
  EXPECT_TRUE(sorted(named) == tallyBytes(want));
}

// Enough names in no order to be sorted in groups by their first two
// bytes: names of one and two bytes, names that share their first bytes,
// bytes above 127, and repeats whose first record must stay.
TEST(SortTallyBytes, ManyNamesInNoOrderGiveTheFirstRecordOfEveryName) {
  std::vector<Named> named;
  for (int i = 0; i < 30000; ++i) {
    const int n = (i * 7919) % 20011;
    std::string name = n % 5 == 0   ? std::string(1, static_cast<char>('A' + n % 26))
                       : n % 5 == 1 ? std::string{static_cast<char>(0x80 + n % 100), 'X'}
                                    : formatName(n % 9000);
    if (n % 7 == 0) name += static_cast<char>('a' + n % 3);
    named.push_back({name, static_cast<int16_t>(i)});
  }
  std::map<std::string, int16_t> first;
  for (const auto& n : named) first.emplace(n.name, n.count);
  std::vector<Named> want;
  for (const auto& [name, count] : first) want.push_back({name, count});
  EXPECT_TRUE(sorted(named) == tallyBytes(want));
}

TEST(SortTallyBytes, ClearsBytesAfterTheNameZero) {
  std::string damaged("B\0junk\0\0\0\0\0\0\0\x04\x00", 15);
  damaged += std::string("A\0\0\0\0\0\0\0\0\0\0\0\0\x01\x00", 15);
  damaged += std::string("A\0zz\0\0\0\0\0\0\0\0\0\x02\x00", 15);
  EXPECT_EQ(sortTallyBytes(damaged + "PART"), tallyBytes({{"A", 1}, {"B", 4}}));
}

// Off a terminal, as under kestrel in cron: every message of kesorder is
// a failure, a line of its own on standard error.
testing::StreamsResult kesorder(const TempDir& dir, const std::vector<std::string>& arguments) {
  std::vector<std::string> argv{programPath("kesorder")};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return testing::runProgramStreams(argv, dir.path());
}

TEST(Kesorder, SortsTheFileInPlace) {
  TempDir dir;
  const std::string unsorted =
      tallyBytes({{"ZIP.ZIP", 2}, {"", 7}, {"ARC.ARC", 5}, {"ZIP.ZIP", 1}});
  writeFile(dir.file("kestally.new"), unsorted + "PARTIAL");
  const auto run = kesorder(dir, {"kestally.new"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.standardOutput + run.standardError, "");
  EXPECT_EQ(readFile(dir.file("kestally.new")), tallyBytes({{"ARC.ARC", 5}, {"ZIP.ZIP", 2}}));
  EXPECT_FALSE(fileExists(dir.file("kestally.tmp")));
}

// The board's lock: a kesorder run by hand while a kestrel run holds it
// changes nothing; one started by that run shares it; one run alone
// takes it.
TEST(Kesorder, SortsOnlyUnderTheBoardsLock) {
  TempDir dir;
  const std::string unsorted = tallyBytes({{"B", 1}, {"A", 2}});
  const std::string sorted = tallyBytes({{"A", 2}, {"B", 1}});
  writeFile(dir.file("kestally.dat"), unsorted);
  auto run = FileLock::acquire(dir.file("kestrel.lck"));
  ASSERT_NE(run, nullptr);

  const auto byHand = kesorder(dir, {"kestally.dat"});
  EXPECT_EQ(byHand.exitCode, 1);
  EXPECT_EQ(byHand.standardError,
            std::string("Unable to lock file kestrel.lck........terminating\n") +
                kBoardLockHeldReason + "\nkesorder: \"kestrel.lck\": " + kBoardLockHeldReason +
                "\n");
  EXPECT_EQ(readFile(dir.file("kestally.dat")), unsorted);

  run->passToChildren(kBoardLockVariable);
  const auto started = kesorder(dir, {"kestally.dat"});
  ::unsetenv(kBoardLockVariable);
  EXPECT_EQ(started.exitCode, 0) << started.standardError;
  EXPECT_EQ(readFile(dir.file("kestally.dat")), sorted);

  run.reset();
  writeFile(dir.file("kestally.dat"), unsorted);
  const auto alone = kesorder(dir, {dir.file("kestally.dat")});
  EXPECT_EQ(alone.exitCode, 0) << alone.standardError;
  EXPECT_EQ(readFile(dir.file("kestally.dat")), sorted);
  EXPECT_EQ(probeFileLock(dir.file("kestrel.lck")), FileLockState::kFree);
}

TEST(Kesorder, EmptyInputGivesAnEmptyFile) {
  TempDir dir;
  writeFile(dir.file("kestally.dat"), "");
  EXPECT_EQ(kesorder(dir, {"kestally.dat"}).exitCode, 0);
  EXPECT_EQ(readFile(dir.file("kestally.dat")), "");
}

TEST(Kesorder, InputThatCannotBeReadIsReportedAndNothingIsMade) {
  TempDir dir;
  // The message, then the reason on a line of its own.
  const struct {
    const char* path;
    std::string reason;
  } cases[] = {{"kestally.new", systemErrorText(ENOENT)},
               {"no/such/kestally.dat", systemErrorText(ENOENT)},
               {".", systemErrorText(EISDIR)}};
  for (const auto& [path, reason] : cases) {
    const auto run = kesorder(dir, {path});
    EXPECT_EQ(run.exitCode, 1) << path;
    EXPECT_EQ(run.standardError, std::string("Unable to access file ") + path +
                                     "........terminating\n" + reason + "\nkesorder: \"" + path +
                                     "\": " + reason + "\n");
    EXPECT_EQ(run.standardOutput, "") << path;
    EXPECT_FALSE(fileExists(dir.file("kestally.tmp"))) << path;
  }
}

TEST(Kesorder, WrongArgumentCountIsAnError) {
  TempDir dir;
  EXPECT_EQ(kesorder(dir, {}).exitCode, 1);
  EXPECT_EQ(kesorder(dir, {"a", "b"}).exitCode, 1);
}

TEST(Kesorder, TemporaryFileThatCannotBeMadeLeavesTheInput) {
  TempDir dir;
  const std::string unsorted = tallyBytes({{"B", 1}, {"A", 2}});
  writeFile(dir.file("kestally.new"), unsorted);
  // A directory in which the copy cannot be made: one without write
  // permission, or, for root, which ignores that, the input behind a link
  // of another user's, which is read but never replaced through.
  std::filesystem::create_directory(dir.file("sub"));
  std::string path = "sub/kestally.new";
  if (::geteuid() == 0) {
    path = "kestally.link";
    ASSERT_EQ(::symlink("kestally.new", dir.file(path).c_str()), 0);
    ASSERT_EQ(::lchown(dir.file(path).c_str(), 4321, 4321), 0);
  } else {
    writeFile(dir.file(path), unsorted);
    ASSERT_EQ(::chmod(dir.file("sub").c_str(), 0555), 0);
  }
  const auto run = kesorder(dir, {path});
  ::chmod(dir.file("sub").c_str(), 0755);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.standardError.rfind("Unable to write file kestally.tmp........terminating\n", 0),
            0u)
      << run.standardError;
  EXPECT_EQ(std::count(run.standardError.begin(), run.standardError.end(), '\n'), 3)
      << "and the reason, and the line naming the tally";
  EXPECT_NE(run.standardError.find("\nkesorder: \"" + path + "\": "), std::string::npos)
      << run.standardError;
  EXPECT_EQ(run.standardOutput, "");
  EXPECT_EQ(readFile(dir.file("kestally.new")), unsorted);
  EXPECT_EQ(readFile(dir.file(path)), unsorted);
}

TEST(Kesorder, TheSortedTallyKeepsTheModeOfTheOneItReplaces) {
  TempDir dir;
  writeFile(dir.file("kestally.dat"), tallyBytes({{"B", 1}, {"A", 2}}));
  for (const mode_t mode : {0600, 0640, 0664}) {
    ASSERT_EQ(::chmod(dir.file("kestally.dat").c_str(), mode), 0);
    const mode_t saved = ::umask(022);
    const auto run = kesorder(dir, {"kestally.dat"});
    ::umask(saved);
    EXPECT_EQ(run.exitCode, 0);
    struct stat info {};
    ASSERT_EQ(::stat(dir.file("kestally.dat").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, mode & ~022) << std::oct << mode;
  }
}

// A real short write: the file size limit of the child is below the size of
// the sorted copy. SIGXFSZ is ignored so that the write fails with EFBIG.
TEST(Kesorder, FailedWriteOfTheCopyLeavesTheInput) {
  TempDir dir;
  std::vector<Named> named;
  for (int i = 2000; i > 0; --i) named.push_back({"F" + std::to_string(i), 1});
  const std::string unsorted = tallyBytes(named);
  writeFile(dir.file("kestally.dat"), unsorted);
  const auto result =
      runProgram({"/bin/sh", "-c", "trap '' XFSZ; exec prlimit --fsize=4096 \"$0\" kestally.dat",
                  programPath("kesorder")},
                 dir.path());
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "Unable to write file kestally.tmp........terminating\n" +
                               systemErrorText(EFBIG) +
                               "\nkesorder: \"kestally.dat\": " + systemErrorText(EFBIG) + "\n");
  EXPECT_EQ(readFile(dir.file("kestally.dat")), unsorted);
  EXPECT_FALSE(fileExists(dir.file("kestally.tmp")));
}

#if !defined(__SANITIZE_ADDRESS__)
// Address-space limit below what the records need: the message, exit code
// 2, nothing written. (The sanitizer's shadow memory cannot run under it.)
TEST(Kesorder, MemoryExhaustionChangesNothing) {
  TempDir dir;
  std::vector<Named> named;
  for (int i = 0; i < 2000000; ++i) named.push_back({"N" + std::to_string(2000000 - i), 1});
  const std::string unsorted = tallyBytes(named);
  writeFile(dir.file("kestally.dat"), unsorted);
  const auto result = runProgram(
      {"/usr/bin/prlimit", "--as=60000000", programPath("kesorder"), "kestally.dat"}, dir.path());
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.output, "out of memory\n");
  EXPECT_TRUE(readFile(dir.file("kestally.dat")) == unsorted);
  EXPECT_FALSE(fileExists(dir.file("kestally.tmp")));
}
#endif

TEST(Kesorder, LargeSortedInputComesBackUnchanged) {
  // A chain as deep as the file for an unbalanced tree: 200,000 names.
  TempDir dir;
  std::vector<Named> named;
  for (int i = 0; i < 200000; ++i) named.push_back({formatName(i), static_cast<int16_t>(i % 7)});
  const std::string sorted = tallyBytes(named);
  writeFile(dir.file("kestally.dat"), sorted);
  EXPECT_EQ(kesorder(dir, {"kestally.dat"}).exitCode, 0);
  EXPECT_TRUE(readFile(dir.file("kestally.dat")) == sorted);
}

}  // namespace
}  // namespace kestrel
