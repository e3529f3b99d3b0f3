#include "common/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrel {
namespace {

std::vector<std::string> readAll(const std::string& bytes, size_t maxChars,
                                 LongLines mode = LongLines::kSplit) {
  StringSource source(bytes);
  DosLineReader reader(source, maxChars, mode);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line)) lines.emplace_back(line);
  return lines;
}

using Lines = std::vector<std::string>;

TEST(DosLineReader, ReadsAsDosTextModeDoes) {
  static const struct {
    const char* name;
    std::string input;
    Lines expected;
  } cases[] = {
      {"empty", "", {}},
      {"crlf and lf", "a\r\nb\nc", {"a\n", "b\n", "c"}},
      {"lone cr is a character", "a\rb\r\r\n", {"a\rb\r\n"}},
      {"ctrl-z ends the file",
       "a\nb\x1a"
       "c\nd\n",
       {"a\n", "b"}},
      {"ctrl-z at a line start",
       "a\n\x1a"
       "b\n",
       {"a\n"}},
      {"empty lines", "\n\r\n", {"\n", "\n"}},
      {"nul bytes pass", std::string("a\0b\n", 4), {std::string("a\0b\n", 4)}},
  };
  for (const auto& c : cases) EXPECT_EQ(readAll(c.input, 256), c.expected) << c.name;
}

TEST(DosLineReader, SplitsLongLinesIntoParts) {
  // Four characters per read, the end of line counting as one.
  EXPECT_EQ(readAll("abcdefghij\n", 4), (Lines{"abcd", "efgh", "ij\n"}));
  EXPECT_EQ(readAll("abcd\n", 4), (Lines{"abcd", "\n"}));
  EXPECT_EQ(readAll("abc\r\n", 4), (Lines{"abc\n"}));
  EXPECT_EQ(readAll("abcd\r\nx", 4), (Lines{"abcd", "\n", "x"}));
}

TEST(DosLineReader, CutsLongLinesAndDropsTheRest) {
  EXPECT_EQ(readAll("abcdefghij\nk\n", 4, LongLines::kCut), (Lines{"abcd", "k\n"}));
  EXPECT_EQ(readAll("abcd\nk", 4, LongLines::kCut), (Lines{"abcd", "k"}));
  EXPECT_EQ(readAll("abcdef\x1a\nk", 4, LongLines::kCut), (Lines{"abcd"}));
}

TEST(DosLineReader, HandlesLinesAcrossBufferRefills) {
  std::string big;
  for (int i = 0; i < 300000; ++i) big += "line " + std::to_string(i) + "\r\n";
  const auto lines = readAll(big, 256);
  ASSERT_EQ(lines.size(), 300000u);
  EXPECT_EQ(lines[123456], "line 123456\n");
  EXPECT_EQ(lines.back(), "line 299999\n");
}

TEST(DosLineReader, LongLineWithoutEndArrivesInParts) {
  const std::string huge(3'000'000, 'x');
  const auto lines = readAll(huge, 256);
  ASSERT_EQ(lines.size(), (huge.size() + 255) / 256);
  EXPECT_EQ(lines.front(), std::string(256, 'x'));
}

// A failed read is never taken for the end of the file: the reader stops
// giving lines and says why, wherever in the file the failure comes.
TEST(DosLineReader, TellsAFailedReadFromTheEnd) {
  std::string big;
  for (int i = 0; i < 300000; ++i) big += "line " + std::to_string(i) + "\r\n";
  for (const size_t failAfter : {size_t{0}, size_t{5}, size_t{1} << 20, big.size() - 3}) {
    FailingSource source(big, failAfter);
    DosLineReader reader(source, 256);
    std::string_view line;
    size_t lines = 0;
    while (reader.next(line)) ++lines;
    EXPECT_TRUE(reader.failed()) << failAfter;
    EXPECT_LT(lines, 300000u) << failAfter;
    EXPECT_FALSE(reader.next(line)) << "no line after the failure";
  }
  StringSource whole(big);
  DosLineReader reader(whole, 256);
  std::string_view line;
  while (reader.next(line)) {
  }
  EXPECT_FALSE(reader.failed());
}

// offset() is where the next line starts in the raw bytes, whatever the
// line ends and however the lines are split.
TEST(DosLineReader, OffsetIsWhereTheNextLineStarts) {
  const std::string bytes =
      "ab\r\ncdefgh\nij\x1a"
      "kl";
  StringSource source(bytes);
  DosLineReader reader(source, 4);
  std::vector<uint64_t> starts;
  std::string_view line;
  for (;;) {
    starts.push_back(reader.offset());
    if (!reader.next(line)) break;
  }
  // "ab\n", "cdef", "gh\n", "ij", then the end at the Ctrl-Z.
  EXPECT_EQ(starts, (std::vector<uint64_t>{0, 4, 8, 11, 13}));
}

}  // namespace
}  // namespace kestrel
