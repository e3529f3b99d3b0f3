#include "kestrel/caller_log_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bulletins/uploads_text.h"
#include "console/screen_model.h"
#include "testing/test_support.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

using testing::readFile;
using testing::TempDir;

// Expected uploads files as a caller receives them, kept apart from the
// literals that make them.
std::string expectedFile(const std::string& name) {
  return readFile(std::string(KESTREL_SOURCE_DIR) + "/kestrel/testdata/" + name);
}

// A literal's bytes, zero bytes included.
template <size_t N>
std::string bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

// The pass run over a log (the lines after the first), with the uploads
// files of lines 3 and 4 in a scratch directory.
class CallerLogPassTest : public ::testing::Test {
 protected:
  CallerLogPassTest() {
    configuration.lines.line.fill("NONE");
    configuration.lines.value(ConfigLine::kUploadsAnsi) = dir.file("UPLOADS.ANS");
    configuration.lines.value(ConfigLine::kUploadsPlain) = dir.file("UPLOADS.TXT");
  }
  // firstLine: what the driver read before the pass.
  void pass(const std::string& text, std::string_view firstLine = "") {
    CallerLog log;
    log.path = "CALLERS.LOG";
    log.source = std::make_unique<StringSource>(text);
    log.reader = std::make_unique<DosLineReader>(*log.source, 256, LongLines::kSplit);
    if (narrow) log.reader->useNarrowStops();
    log.firstLine = firstLine;
    log.periodStartDate = "01-02-93";
    Result<BulletinPair> uploads = BulletinPair::open(configuration, kUploadsBulletin);
    ASSERT_TRUE(uploads.isOk());
    const Result<PassResult> passed = runCallerLogPass(log, *uploads, true, tally, console);
    ASSERT_TRUE(passed.isOk());
    counters = passed->counters;
    ASSERT_TRUE(publishBulletins({&*uploads}).empty());
  }
  // The plain rows between header and summary.
  std::string plainRows() {
    const std::string text = readFile(dir.file("UPLOADS.TXT"));
    const size_t start = testing::crlf(uploadsHeader(BulletinForm::kPlain)).size();
    const size_t summary = text.rfind(cp437("╒"));
    return text.substr(start, summary - start);
  }

  bool narrow = false;  // the loop of any x86-64, where the processor has a wider one
  TempDir dir;
  ScreenConsole console;
  RunConfiguration configuration;
  TallyKeeper tally;
  ActivityCounters counters;
};

TEST_F(CallerLogPassTest, WritesBothUploadsFormsByteForByte) {
  pass(
      "  Uploaded EARLY.ZIP at 00:01\r\n"
      "  before any caller\r\n"
      "CALLER # 1 234\r\n"
      "AL B SMITH called at 10:15 on 01-05-93\r\n"
      "  Uploaded NEWFILE.ZIP at 10:20\r\n"
      "  NEW VERSION OF THE GAME\r\n"
      "  Uploaded SECOND.ZIP\r\n"
      "          The sixty character description that goes on too long\r\n"
      "CALLER # 77\r\n"
      "   ABCDEFGHIJKLMNOPQRSTUVWXYZ0123 called at 11:00 on 01-06-93\r\n"
      "  NEW USER ADDED and Uploaded Y.ZIP at 11:01\r\n"
      "\r\n");
  // A row before any caller, blanks dropped from the first four characters
  // of a name and the first ten of a description, both cut, an upload line
  // that is also a new user line.
  EXPECT_EQ(readFile(dir.file("UPLOADS.TXT")), expectedFile("uploads.txt"));
  EXPECT_EQ(readFile(dir.file("UPLOADS.ANS")), expectedFile("uploads.ans"));
  EXPECT_EQ(counters.callers, 2);
  EXPECT_EQ(counters.filesUploaded, 4);
  EXPECT_EQ(counters.newUsers, 0);
  EXPECT_EQ(tally.lastCallerText(), "77");
}

// The three tests take precedence in their order, and the line after a
// caller record or an upload is taken by its position alone.
TEST_F(CallerLogPassTest, CountsCallersUploadsAndNewUsers) {
  pass(
      "CALLER # 5 Uploaded X.ZIP NEW USER ADDED\r\n"
      "NEW USER ADDED called at 1 on 01-01-93\r\n"
      "  NEW USER ADDED at 10:00\r\n"
      "  Uploaded A.ZIP\r\n"
      "CALLER # 6\r\n"
      "  NEW USER ADDED at 10:05\r\n");
  EXPECT_EQ(counters.callers, 1);
  EXPECT_EQ(counters.filesUploaded, 1);
  EXPECT_EQ(counters.newUsers, 2);
}

TEST_F(CallerLogPassTest, ProgressShowsEachCallerNumberOverTheLast) {
  pass("CALLER # 12345\r\nx\r\nCALLER # 9 8\r\nx\r\n");
  EXPECT_EQ(console.screen().textAt(1, 13, 30), "    Processing Caller #98345  ");
}

// A log that begins with a caller record: the record is the pass's own,
// with its upload and its second line, not only the period start line.
TEST_F(CallerLogPassTest, AFirstLineThatIsACallerRecordIsTakenByThePass) {
  pass(
      "   AL SMITH called at 10:15 on 01-05-93\r\n"
      "  Uploaded FIRST.ZIP at 10:20\r\n"
      "  his upload\r\n",
      "CALLER # 41\n");
  EXPECT_EQ(counters.callers, 1);
  EXPECT_EQ(counters.filesUploaded, 1);
  EXPECT_EQ(tally.lastCallerText(), "41");
  EXPECT_NE(plainRows().find("AL SMITH"), std::string::npos) << plainRows();

  pass("CALLER # 42\r\nx\r\n", "Log opened on 01-05-93\n");
  EXPECT_EQ(counters.callers, 1) << "any other first line is not a line of the pass";
}

// Bad input of every kind: the pass ends normally and takes what the
// lines give.
TEST_F(CallerLogPassTest, SurvivesBadInput) {
  struct Case {
    std::string name;
    std::string log;
    std::string rows;
    int32_t callers;
  };
  const std::string longName(300, 'A');
  const std::vector<Case> cases = {
      {"empty log", "", "", 0},
      {"no caller records", "junk\r\nmore junk", "", 0},
      {"ends after CALLER #", "CALLER # 5", "", 1},
      {"ends after an upload", "  Uploaded A.ZIP",
       "       A.ZIP" + std::string(2 + 42 + 2 + 21, ' ') + "\r\n", 0},
      {"NUL and binary bytes",
       bytes("CALLER # 9\0\xff\r\n   N\0ME called at 1 on 01-01-93\r\n"
             "  Uploaded B\0.ZIP x\r\n  d\xfe\x1b\r\n"),
       // A field ends at its zero byte, and the ESC is shown as a blank.
       bytes("           B  d\xfe ") + std::string(39 + 2, ' ') + "N" + std::string(20, ' ') +
           "\r\n",
       1},
      {"a line far over 256 characters", "  Uploaded " + longName + "\r\n",
       "AAAAAAAAAAAAA  " + std::string(42, 'A') + "A  " + std::string(21, ' ') + "\r\n", 0},
      {"Ctrl-Z in the middle",
       "CALLER # 1\r\nx\r\n\x1a"
       "CALLER # 2\r\nx\r\n",
       "", 1},
      {"lone CR inside a line", "CALLER # 3\rCALLER # 4\r\nx\r\n", "", 1},
  };
  for (const Case& c : cases) {
    pass(c.log);
    EXPECT_EQ(plainRows(), c.rows) << c.name;
    EXPECT_EQ(counters.callers, c.callers) << c.name;
  }
}

// The pass's loop is built for any x86-64 and for processors with a
// wider line-end search: both make the same bulletins and counts, over
// lines of every length about the search's step of 64 bytes, ended by
// CR LF or a lone LF, and lines past the limit.
TEST_F(CallerLogPassTest, BothLineLoopsMakeTheSameBulletinsAndCounts) {
  if (!DosLineReader::hasWideStops()) GTEST_SKIP() << "one loop only on this processor";
  const std::vector<std::string> kinds = {"CALLER # 1 234",
                                          "   AL B SMITH called at 10:15 on 01-05-93",
                                          "  Uploaded NEW.ZIP at 10:20",
                                          "  Connected at 14400 bps.",
                                          "  Downloaded C:\\FILES\\GAME.ZIP at 10:21",
                                          "  NEW USER ADDED"};
  std::string log;
  for (size_t n = 0; n < 600; ++n) {
    std::string line = kinds[n % kinds.size()];
    line.append((n * 7) % 300, n % 5 == 0 ? ' ' : 'x');
    log += line + (n % 11 == 0 ? "\n" : "\r\n");
  }
  pass(log);
  const std::string wide[] = {readFile(dir.file("UPLOADS.TXT")), readFile(dir.file("UPLOADS.ANS"))};
  const ActivityCounters wideCounters = counters;

  narrow = true;
  pass(log);
  EXPECT_EQ(readFile(dir.file("UPLOADS.TXT")), wide[0]);
  EXPECT_EQ(readFile(dir.file("UPLOADS.ANS")), wide[1]);
  for (const NamedCounter& named : namedCounters())
    EXPECT_EQ(counters.*named.counter, wideCounters.*named.counter) << named.name;
  EXPECT_GT(counters.callers, 0);
  EXPECT_GT(counters.filesUploaded, 0);
}

}  // namespace
}  // namespace kestrel
