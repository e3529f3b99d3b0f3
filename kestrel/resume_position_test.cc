#include "kestrel/resume_position.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/byte_source.h"

namespace kestrel {
namespace {

std::string logOfSize(size_t size) {
  std::string log;
  for (size_t i = 0; log.size() < size; ++i) log += "line " + std::to_string(i) + "\r\n";
  return log.substr(0, size);
}

TEST(ResumePosition, WrittenPositionsReadBackAndAnythingElseIsNone) {
  const ResumePosition p{12345, 20000, 0x0123456789abcdefull, 0xfedcba9876543210ull};
  const std::string line = encodePosition(p);
  EXPECT_EQ(parsePosition(line), p);
  EXPECT_EQ(parsePosition(line.substr(0, line.size() - 1) + "\r\n"), p) << "as a DOS text line";
  const std::vector<std::string> damaged = {std::string(""),
                                            line.substr(0, line.size() / 2),
                                            "KESPOS2" + line.substr(7),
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
  for (const size_t size : {size_t{0}, size_t{100}, size_t{4096}, size_t{20000}}) {
    const std::string log = logOfSize(size);
    StringSource at(log);
    const auto position = positionAt(at, log.size());
    ASSERT_TRUE(position.has_value());
    StringSource same(log), grown(log + "CALLER # 9\r\n");
    EXPECT_TRUE(isSameLog(same, *position)) << size;
    EXPECT_TRUE(isSameLog(grown, *position)) << size;
    if (size == 0) continue;
    std::string head = log + "more\r\n", tail = head;
    head[0] = '#';
    tail[size - 1] = '#';
    StringSource changedHead(head), changedTail(tail), shorter(log.substr(0, size - 1));
    EXPECT_FALSE(isSameLog(changedHead, *position)) << size;
    EXPECT_FALSE(isSameLog(changedTail, *position)) << size;
    EXPECT_FALSE(isSameLog(shorter, *position)) << size;
  }
}

TEST(ResumePosition, AFailedReadIsNoPositionAndNoMatch) {
  const std::string log = logOfSize(10000);
  StringSource whole(log);
  const auto position = positionAt(whole, log.size());
  FailingSource failing(log, 5000);
  EXPECT_FALSE(isSameLog(failing, *position));
  EXPECT_TRUE(failing.failed());
  FailingSource failingAgain(log, 5000);
  EXPECT_EQ(positionAt(failingAgain, log.size()), std::nullopt);
}

}  // namespace
}  // namespace kestrel
