/*
 * Checks the text form of a position and how a log is recognised by it. Text goes through
 * encodePosition and back through parsePosition; recognition takes a position from one source with
 * positionAt and offers it to isSameLog with another source. The logs are held in memory except
 * where a real file is needed for its device and inode numbers.
 */
#include "kestrel/resume_position.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/byte_source.h"
#include "platform/files.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

// The running number makes the text differ from place to place. The last line is cut wherever size
// falls, and size 0 gives an empty log.
std::string logOfSize(size_t size) {
  std::string log;
  for (size_t i = 0; log.size() < size; ++i) log += "line " + std::to_string(i) + "\r\n";
  return log.substr(0, size);
}

TEST(ResumePosition, WrittenPositionsReadBackAndAnythingElseIsNone) {
  ResumePosition p{12345, 20000, 0x0123456789abcdefull, 0xfedcba9876543210ull, {}, {}, {}};
  const std::string line = encodePosition(p);
  EXPECT_EQ(line, "KESPOS1 12345 20000 0123456789abcdef fedcba9876543210\n");
  EXPECT_EQ(parsePosition(line), p);
  EXPECT_EQ(parsePosition(line.substr(0, line.size() - 1) + "\r\n"), p) << "as a DOS text line";
  // Version 2: the log file's numbers and the log as configured and
  // resolved, blanks and all.
  ResumePosition two = p;
  two.logFile = FileNumbers{2049, 1234567};
  two.configuredLog = "C:\\SF\\WORK\\CALLERS.LOG";
  two.resolvedLog = "/srv/dos/drive c/sf/work/callers.log";
  const std::string text = encodePosition(two);
  EXPECT_EQ(text,
            "KESPOS2 12345 20000 0123456789abcdef fedcba9876543210 2049 1234567\n"
            "C:\\SF\\WORK\\CALLERS.LOG\n/srv/dos/drive c/sf/work/callers.log\n");
  EXPECT_EQ(parsePosition(text), two);
  // Each entry breaks one rule of the format, such as a version 2 word without the file numbers, a
  // first line without its two paths, or an offset beyond 64 bits. The explicit length on the
  // entry with a zero byte keeps the text from ending at that byte.
  const std::vector<std::string> damaged = {std::string(""),
                                            line.substr(0, line.size() / 2),
                                            "KESPOS9" + line.substr(7),
                                            "KESPOS2" + line.substr(7),
                                            text.substr(0, text.find('\n') + 1),
                                            text + "more\n",
                                            "KESPOS2 1 2 0 0 3\na\nb\n",
                                            "KESPOS1 12345 100 0 0\n" /* size below the offset */,
                                            "KESPOS1 -1 2 0 0\n",
                                            "KESPOS1 1 2 0 0 0\n",
                                            "KESPOS1 1 2 0 zz\n",
                                            "KESPOS1 99999999999999999999999 1 0 0\n",
                                            std::string("KESPOS1 1\0 2 0 0\n", 18),
                                            "12\r\n"};
  for (const std::string& bad : damaged) {
    EXPECT_EQ(parsePosition(bad), std::nullopt) << bad;
  }
}

// The same log is the log grown or not; a change at either checked place,
// or a shorter log, is another log.
TEST(ResumePosition, TellsTheSameLogGrownFromAnotherLog) {
  // At 0 both windows are empty; at 100 and 4096 each covers the whole log; at 20000 the bytes
  // from 4096 up to 15904 are in neither.
  for (const size_t size : {size_t{0}, size_t{100}, size_t{4096}, size_t{20000}}) {
    const std::string log = logOfSize(size);
    StringSource at(log);
    const auto position = positionAt(at, log.size());
    ASSERT_TRUE(position.has_value());
    // The 12 added bytes lie past the offset. At size 100 the grown log has 112 bytes, so it
    // matches only if the head is again summed over the first 100.
    StringSource same(log), grown(log + "CALLER # 9\r\n");
    EXPECT_TRUE(isSameLog(same, *position)) << size;
    EXPECT_TRUE(isSameLog(grown, *position)) << size;
    // With size 0 there is no byte to change, and size - 1 would wrap round.
    if (size == 0) continue;
    // Both changed logs are also grown, so only the changed byte can make them differ.
    std::string head = log + "more\r\n", tail = head;
    head[0] = '#';
    tail[size - 1] = '#';
    StringSource changedHead(head), changedTail(tail), shorter(log.substr(0, size - 1));
    EXPECT_FALSE(isSameLog(changedHead, *position)) << size;
    EXPECT_FALSE(isSameLog(changedTail, *position)) << size;
    EXPECT_FALSE(isSameLog(shorter, *position)) << size;
  }
}

TEST(ResumePosition, APositionInAFileNamesTheFile) {
  testing::TempDir dir;
  testing::writeFile(dir.file("CALLERS.LOG"), logOfSize(100));
  auto log = openInputFile(dir.file("CALLERS.LOG"));
  ASSERT_TRUE(log.isOk());
  const auto position = positionAt(**log, 100);
  ASSERT_TRUE(position.has_value());
  const FileIdentity identity = fileIdentity(dir.file("CALLERS.LOG"));
  EXPECT_EQ(position->logFile, (FileNumbers{identity.device, identity.inode}));
}

TEST(ResumePosition, AFailedReadIsNoPositionAndNoMatch) {
  const std::string log = logOfSize(10000);
  StringSource whole(log);
  const auto position = positionAt(whole, log.size());
  // 5000 lies between the end of the head window at 4096 and the start of the tail window at 5904.
  FailingSource failing(log, 5000);
  EXPECT_FALSE(isSameLog(failing, *position));
  EXPECT_TRUE(failing.failed());
  FailingSource failingAgain(log, 5000);
  EXPECT_EQ(positionAt(failingAgain, log.size()), std::nullopt);
}

}  // namespace
}  // namespace kestrel
