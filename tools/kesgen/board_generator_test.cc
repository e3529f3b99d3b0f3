/*
 * Tests the generator from outside: most tests write a small board into a temporary directory,
 * read its files back and check them against the options and the returned summary. smallBoard()
 * gives the shared starting options, which a test changes before generate() runs them. The
 * remaining tests call the file name, calendar and option functions directly, without writing a
 * board. Expected counts such as 400, 900, 300, 25 and 50 come from smallBoard(), so changing it
 * means changing them too.
 */
#include "tools/kesgen/board_generator.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/host_user_record.h"
#include "testing/test_support.h"
#include "tools/kesgen/board_calendar.h"
#include "tools/kesgen/board_names.h"
#include "tools/kesgen/event_texts.h"
#include "tools/kesgen/tally_writer.h"

namespace kestrel::bench {
namespace {

using kestrel::testing::readFile;
using kestrel::testing::TempDir;

// More downloads than names, so that names repeat in the log while all 300 can still appear.
BoardOptions smallBoard(const std::string& directory) {
  BoardOptions options;
  options.directory = directory;
  options.log.callers = 400;
  options.log.downloads = 900;
  options.log.names = 300;
  options.netMailRuns = 10;
  options.users = 25;
  options.tallyRecords = 50;
  return options;
}

// EXPECT rather than ASSERT, because ASSERT returns without a value and so cannot be used in a
// function that returns one.
BoardSummary generate(const BoardOptions& options) {
  BoardSummary summary;
  std::string error;
  EXPECT_TRUE(generateBoard(options, summary, error)) << error;
  return summary;
}

// The log's lines without their CR LF; fails the test on a bare LF.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_GT(end, start);
    EXPECT_EQ(text[end - 1], '\r');
    // Leaves out the CR as well: for "ab\r\n" start is 0 and end is 3, so the length is 2.
    result.push_back(text.substr(start, end - 1 - start));
  }
  // Text left after the last LF would mean that the log ends in an unfinished line.
  EXPECT_EQ(start, text.size());
  return result;
}

bool contains(const std::string& line, std::string_view text) {
  return line.find(text) != std::string::npos;
}

TEST(BoardGeneratorTest, SameOptionsGiveSameBytesAndAnotherSeedAnotherLog) {
  TempDir first, second, third;
  generate(smallBoard(first.path()));
  generate(smallBoard(second.path()));
  BoardOptions reseeded = smallBoard(third.path());
  reseeded.seed = 2;
  generate(reseeded);
  // The configurations are not compared, since they can name the directory, which differs between
  // the runs.
  for (const char* name : {"CALLERS.LOG", "CNACT.LOG", "SFUSERS.DAT", "TALLY.DAT"}) {
    EXPECT_EQ(readFile(first.file(name)), readFile(second.file(name))) << name;
  }
  EXPECT_NE(readFile(first.file("CALLERS.LOG")), readFile(third.file("CALLERS.LOG")));
}

TEST(BoardGeneratorTest, CallerLogHasTheRecordShapesAndTheAskedCounts) {
  TempDir dir;
  const BoardSummary summary = generate(smallBoard(dir.path()));
  const std::vector<std::string> log = lines(readFile(dir.file("CALLERS.LOG")));
  ASSERT_FALSE(log.empty());
  EXPECT_TRUE(contains(log[0], " on "));
  uint64_t records = 0, downloads = 0;
  std::set<std::string> names;
  for (size_t i = 1; i < log.size(); ++i) {
    EXPECT_LE(log[i].size(), 254u) << log[i];
    if (contains(log[i], "CALLER #")) {
      ++records;
      // Guards the look at the next line: a record's first line must not be the last of the log.
      ASSERT_LT(i + 1, log.size());
      EXPECT_TRUE(contains(log[i + 1], " called at ")) << log[i + 1];
      const size_t on = log[i + 1].find(" on ");
      ASSERT_NE(on, std::string::npos);
      // Four characters of " on " and eight of an MM-DD-YY date must end the line, with nothing
      // after them.
      EXPECT_EQ(log[i + 1].size(), on + 4 + 8) << log[i + 1];
    }
    if (contains(log[i], "  Downloaded ")) {
      ++downloads;
      const size_t slash = log[i].rfind('\\');
      // The name runs from after the last backslash to the next space: with the backslash at 20
      // and the space at 26, five characters from 21 on.
      names.insert(log[i].substr(slash + 1, log[i].find(' ', slash) - slash - 1));
    }
  }
  EXPECT_EQ(records, 400u);
  EXPECT_EQ(downloads, 900u);
  // With exactly 300 distinct names, each name asked for was downloaded at least once in the 900
  // lines.
  EXPECT_EQ(names.size(), 300u);
  EXPECT_EQ(summary.log.callers, 400u);
  EXPECT_EQ(summary.log.downloadLines, 900u);
  // The summary's bytes include the CR LF of each line, as the size is that of the whole file.
  EXPECT_EQ(summary.log.bytes, readFile(dir.file("CALLERS.LOG")).size());
}

TEST(BoardGeneratorTest, EveryEventTextOccursInALargerLog) {
  TempDir dir;
  BoardOptions options = smallBoard(dir.path());
  // Many more callers than in the small board, so that rare events get their chance to occur; the
  // fixed seed keeps the outcome the same from run to run.
  options.log.callers = 5000;
  // Lifts the exact count of 900 that smallBoard() asks for.
  options.log.downloads = -1;
  generate(options);
  const std::string log = readFile(dir.file("CALLERS.LOG"));
  for (std::string_view text : eventTexts()) {
    EXPECT_NE(log.find(text), std::string::npos) << "[" << text << "]";
  }
  std::string texts;
  for (std::string_view text : eventTexts()) texts += std::string(text) + "\n";
  EXPECT_EQ(readFile(dir.file("EVENTS.TXT")), texts);
}

TEST(BoardGeneratorTest, LogSizeTargetIsReachedAtACallerBoundary) {
  TempDir dir;
  BoardOptions options = smallBoard(dir.path());
  options.log.targetBytes = 200000;
  options.log.downloads = -1;
  const BoardSummary summary = generate(options);
  const std::string log = readFile(dir.file("CALLERS.LOG"));
  EXPECT_GE(log.size(), 200000u);
  // The log may pass its target by the rest of the last caller's record, for which 2000 bytes are
  // allowed.
  EXPECT_LT(log.size(), 202000u);
  const std::vector<std::string> all = lines(log);
  ASSERT_FALSE(all.empty());
  // A log-off line at the end shows that the last call was not cut short. Two texts are needed, as
  // "Logged off at " does not contain "og off at ".
  EXPECT_TRUE(contains(all.back(), "og off at ") || contains(all.back(), "Logged off at "))
      << all.back();
  EXPECT_GT(summary.log.callers, 100u);
}

TEST(BoardGeneratorTest, UserFileHoldsReadableUsersWithDatesInTheHostsForm) {
  TempDir dir;
  generate(smallBoard(dir.path()));
  const std::string file = readFile(dir.file("SFUSERS.DAT"));
  // Stops the test on a wrong size, so that each record read below lies wholly inside the file.
  ASSERT_EQ(file.size(), 25 * kHostUserRecordSize);
  for (size_t at = 0; at < file.size(); at += kHostUserRecordSize) {
    const HostUserRecord user(file.data() + at);
    EXPECT_FALSE(user.userName().empty()) << at;
    EXPECT_FALSE(user.callingFrom().empty()) << at;
    // Eight characters of date, a space and five of time make 14.
    EXPECT_EQ(user.lastCall().size(), 14u) << user.lastCall();
    EXPECT_EQ(user.lastCall()[8], ' ') << user.lastCall();
    EXPECT_EQ(user.phoneNumber().size(), 12u) << user.phoneNumber();
    EXPECT_EQ(user.firstCall().size(), 8u) << user.firstCall();
    // The last call is never before the first: compare year, month, day.
    const auto ymd = [](std::string_view date) {
      // Moves the year to the front so that comparing strings compares dates: "12-31-92" becomes
      // "9212-31", which sorts before "9301-01". This orders dates of one century.
      return std::string(date.substr(6, 2)) + std::string(date.substr(0, 5));
    };
    EXPECT_LE(ymd(user.firstCall()), ymd(user.lastCall().substr(0, 8))) << at;
  }
}

TEST(BoardGeneratorTest, SortedTallyHoldsDistinctNamesInByteOrderWithTheTextBeside) {
  TempDir dir;
  BoardOptions options = smallBoard(dir.path());
  options.sortedTally = true;
  generate(options);
  const std::string tally = readFile(dir.file("TALLY.DAT"));
  ASSERT_EQ(tally.size(), 50 * kTallyRecordSize);
  std::vector<std::string> names;
  for (size_t at = 0; at < tally.size(); at += kTallyRecordSize) {
    const std::string field = tally.substr(at, 13);
    // The name field is 13 bytes, filled up with NULs; the name ends at the first of them.
    names.push_back(field.substr(0, field.find('\0')));
    // The count is stored low byte first. The casts keep a byte of 0x80 or more from turning
    // negative and setting the high bits of the result.
    const int count = static_cast<unsigned char>(tally[at + 13]) |
                      static_cast<unsigned char>(tally[at + 14]) << 8;
    EXPECT_GE(count, 1);
  }
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // Needed beside the order check, because is_sorted() accepts equal neighbours.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
  std::string text;
  for (const std::string& name : names) text += name + "\n";
  EXPECT_EQ(readFile(dir.file("TALLY.TXT")), text);
  // The length is given because the literal holds NULs: 5 bytes of name, 8 of filling and 2 of
  // count make 15, with 0x1234 stored as 34 12.
  EXPECT_EQ(tallyRecord("A.ZIP", 0x1234), std::string("A.ZIP\0\0\0\0\0\0\0\0\x34\x12", 15));
}

TEST(BoardGeneratorTest, AppendedTallyNamesFollowTheSortedOnesInNoOrder) {
  TempDir dir;
  BoardOptions options = smallBoard(dir.path());
  options.sortedTally = true;
  options.appendedTally = 20;
  generate(options);
  const std::string tally = readFile(dir.file("TALLY.DAT"));
  ASSERT_EQ(tally.size(), 50 * kTallyRecordSize);
  std::vector<std::string> names;
  for (size_t at = 0; at < tally.size(); at += kTallyRecordSize) {
    const std::string field = tally.substr(at, 13);
    names.push_back(field.substr(0, field.find('\0')));
  }
  // 50 records less 20 appended leave the first 30 in order.
  EXPECT_TRUE(std::is_sorted(names.begin(), names.begin() + 30));
  EXPECT_FALSE(std::is_sorted(names.begin() + 30, names.end()));
  // Taken over both parts together, so an appended name must not repeat a sorted one either.
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

TEST(BoardGeneratorTest, DownloadNamesAreDistinctDosNames) {
  std::set<std::string> seen;
  // Steps of 7 sample the range with 28572 names instead of 200000.
  for (uint32_t index = 0; index < 200000; index += 7) {
    const std::string name = downloadFileName(index);
    // Eight characters, a dot and three more make 12.
    EXPECT_LE(name.size(), 12u) << name;
    // Also fails for a name without a dot, as npos is greater than 8.
    EXPECT_LE(name.find('.'), 8u) << name;
    EXPECT_TRUE(seen.insert(name).second) << name;
  }
  // rfind() from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(downloadFilePath(0).rfind("C:\\FILES\\", 0), 0u);
}

TEST(BoardGeneratorTest, CalendarRoundTripsAndWritesHostDates) {
  // The dates cover an ordinary day, the leap day of a year divisible by 400, the day before day
  // 0, whose number is -1, and a late December day.
  for (const CalendarDate& date : {CalendarDate{1993, 3, 15}, CalendarDate{2000, 2, 29},
                                   CalendarDate{1969, 12, 31}, CalendarDate{2026, 12, 22}}) {
    const CalendarDate back = dateOfDay(dayNumber(date));
    EXPECT_EQ(back.year, date.year);
    EXPECT_EQ(back.month, date.month);
    EXPECT_EQ(back.day, date.day);
  }
  EXPECT_EQ(dayNumber({1970, 1, 1}), 0);
  // The day before 1 March 2000 must be the 29th, and the year 2000 is written as 00.
  EXPECT_EQ(hostDate(dayNumber({2000, 3, 1}) - 1), "02-29-00");
  EXPECT_EQ(hostTime(14 * 60 + 2), "14:02");
}

TEST(BoardOptionsTest, ReadsSizesAndRejectsWrongCommandLines) {
  BoardOptions options;
  std::string error;
  ASSERT_TRUE(parseBoardOptions({"--log-size", "10M", "--names", "1k", "--sorted", "--appended",
                                 "2k", "--today", "2026-12-22", "out"},
                                options, error))
      << error;
  // The suffixes count in powers of two: 10M is 10 * 1048576 bytes, and 1k is 1024 even for a
  // number of names.
  EXPECT_EQ(options.log.targetBytes, 10u << 20);
  EXPECT_EQ(options.log.names, 1024u);
  EXPECT_TRUE(options.sortedTally);
  EXPECT_EQ(options.appendedTally, 2048u);
  EXPECT_EQ(options.today.year, 2026);
  EXPECT_EQ(options.directory, "out");
  // A fresh object, so that nothing set by the first command line takes part in the second.
  BoardOptions nightly;
  ASSERT_TRUE(parseBoardOptions({"--nights", "31", "--rotate", "7", "out"}, nightly, error));
  EXPECT_EQ(nightly.nights, 31u);
  EXPECT_EQ(nightly.rotation.kind, Rotation::Kind::kEveryNights);
  EXPECT_EQ(nightly.rotation.nights, 7u);

  // Each case but the first names a directory, so that its rejection comes from the mistake beside
  // it and not from a missing directory.
  const std::vector<std::vector<std::string>> wrong = {
      {},                                               // no directory
      {"out", "--callers"},                             // value missing
      {"out", "--callers", "ten"},                      // not a number
      {"out", "--callers", "5X"},                       // unknown suffix
      {"out", "--today", "1993-13-01"},                 // no such month
      {"out", "--names", "7000000"},                    // more names than there are
      {"out", "--bogus"},                               // unknown option
      {"out", "other"},                                 // two directories
      {"out", "--log-size", "1M", "--downloads", "5"},  // exact downloads need --callers
      {"out", "--nights", "0"},                         // no night
      {"out", "--nights", "10000"},                     // more than the names can number
      {"out", "--rotate", "weekly"},                    // no such rotation
      {"out", "--rotate", "0"},                         // every no nights
      {"out", "--nights", "5", "--log-size", "1M"},     // nights need --callers
  };
  for (const std::vector<std::string>& arguments : wrong) {
    BoardOptions ignored;
    std::string message;
    EXPECT_FALSE(parseBoardOptions(arguments, ignored, message)) << arguments.size();
    // A rejection must also say why, as the message is all the operator gets.
    EXPECT_FALSE(message.empty());
  }
}

}  // namespace
}  // namespace kestrel::bench
