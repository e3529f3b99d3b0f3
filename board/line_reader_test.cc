#include "board/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

// The reads of a reader of maxChars characters, worked out plainly: the
// text up to its first Ctrl-Z, each CR LF as LF, cut after each LF and
// then into pieces of maxChars, of which kCut keeps the first.
Lines plainReads(const std::string& bytes, size_t maxChars, LongLines mode) {
  std::string text;
  for (size_t at = 0; at < bytes.size() && bytes[at] != '\x1a'; ++at)
    if (bytes.compare(at, 2, "\r\n") != 0) text += bytes[at];
  Lines reads;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
    for (size_t piece = start; piece < end; piece += maxChars) {
      reads.push_back(text.substr(piece, std::min(maxChars, end - piece)));
      if (mode == LongLines::kCut) break;
    }
    start = end;
  }
  return reads;
}

// A source that gives a few bytes at a time, so that the buffer is
// refilled at every place of a line.
class DribbleSource : public ByteSource {
 public:
  DribbleSource(std::string bytes, unsigned seed) : bytes_(std::move(bytes)), random_(seed) {}
  size_t read(char* buffer, size_t size) override {
    const size_t n = std::min<size_t>(size, 1 + random_() % 90);
    const size_t got = readAt(position_, buffer, n);
    position_ += got;
    return got;
  }
  size_t readAt(uint64_t offset, char* buffer, size_t size) override {
    return offset >= bytes_.size() ? 0 : bytes_.copy(buffer, size, offset);
  }
  uint64_t size() override { return bytes_.size(); }

 private:
  std::string bytes_;
  std::mt19937 random_;
  size_t position_ = 0;
};

// Line ends, CRs and a rare Ctrl-Z anywhere, in lines of every length
// around the limit and the reader's steps, read in dribbles, long lines
// split or cut.
TEST(DosLineReader, AgreesWithAPlainReadingOfRandomText) {
  std::mt19937 random(11);
  const std::string bytes = "ab\r\n\n\r\n";
  for (int n = 0; n < 3000; ++n) {
    std::string text;
    const size_t size = random() % 400;
    for (size_t i = 0; i < size; ++i) {
      const unsigned pick = static_cast<unsigned>(random() % 100);
      text += pick == 0 ? '\x1a' : pick < 70 ? 'x' : bytes[pick % bytes.size()];
    }
    const size_t maxChars = 1 + random() % 80;
    const LongLines mode = n % 2 == 0 ? LongLines::kSplit : LongLines::kCut;
    DribbleSource source(text, static_cast<unsigned>(n));
    DosLineReader reader(source, maxChars, mode);
    Lines lines;
    std::string_view line;
    while (reader.next(line)) lines.emplace_back(line);
    ASSERT_EQ(lines, plainReads(text, maxChars, mode)) << "text: " << text;
  }
}

// A failed read is never taken for the end of the file: the reader stops
// giving lines and says why, wherever in the file the failure comes.
// The short way of next() with each search for line ends: a text read
// whole at once, so that most lines go the short way, of CR LF lines of
// every length around a step, a few lone LFs, CRs and a rare Ctrl-Z.
template <typename Stops>
Lines readWholeWith(const std::string& text, size_t maxChars, LongLines mode) {
  StringSource source(text);
  DosLineReader reader(source, maxChars, mode);
  Lines lines;
  std::string_view line;
  while (reader.next<Stops>(line)) lines.emplace_back(line);
  return lines;
}

TEST(DosLineReader, EveryLineEndSearchAgreesWithAPlainReading) {
  struct Search {
    const char* name;
    bool usable;
    Lines (*read)(const std::string&, size_t, LongLines);
  };
  const Search searches[] = {
      {"byte by byte", true, readWholeWith<PlainStops>},
      {"narrow", true, readWholeWith<NarrowStops>},
      {"wide", DosLineReader::hasWideStops(), readWholeWith<WideStops>},
  };
  for (const Search& search : searches) {
    if (!search.usable) continue;
    std::mt19937 random(5);
    for (int n = 0; n < 400; ++n) {
      std::string text;
      const int lines = static_cast<int>(random() % 60);
      for (int l = 0; l < lines; ++l) {
        text.append(random() % 140, 'x');
        const unsigned pick = static_cast<unsigned>(random() % 50);
        text += pick == 0 ? "\x1a" : pick == 1 ? "\n" : pick == 2 ? "\r" : "\r\n";
      }
      const size_t maxChars = std::vector<size_t>{62, 63, 64, 65, 100, 256}[random() % 6];
      const LongLines mode = n % 2 == 0 ? LongLines::kSplit : LongLines::kCut;
      ASSERT_EQ(search.read(text, maxChars, mode), plainReads(text, maxChars, mode))
          << search.name << " search, text: " << text;
    }
  }
}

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

// Whether each line given was unfinished: it ran to the end of the file
// without a line end, and no Ctrl-Z ended the file.
std::vector<bool> unfinishedFlags(ByteSource& source, size_t maxChars) {
  DosLineReader reader(source, maxChars);
  std::vector<bool> flags;
  std::string_view line;
  while (reader.next(line)) flags.push_back(reader.lastLineUnfinished());
  return flags;
}

using Flags = std::vector<bool>;

TEST(DosLineReader, OnlyALastLineWithoutItsEndIsUnfinished) {
  static const struct {
    const char* name;
    std::string input;
    Flags expected;
  } cases[] = {
      {"ends with its line end", "a\r\nb\n", {false, false}},
      {"last line without an end", "a\r\nbc", {false, true}},
      {"cr of a cr lf pair still to come", "a\nb\r", {false, true}},
      {"ctrl-z ends the file after the line", "a\nb\x1a", {false, false}},
      {"ctrl-z after the file's text",
       "a\nb\x1a"
       "c",
       {false, false}},
      {"long line cut at the limit", "abcdefgh", {false, true}},
      {"long line with a short last part", "abcdefghi", {false, false, true}},
      {"long line ended", "abcdefgh\r\n", {false, false, false}},
      {"line end one past the limit", "abcd\r\nx", {false, false, true}},
  };
  for (const auto& c : cases) {
    StringSource source(c.input);
    EXPECT_EQ(unfinishedFlags(source, 4), c.expected) << c.name;
  }
}

// A source that hands out its bytes a few at a time, and after its first
// end of file has more: as a log the host appends to between reads.
class TrickleSource : public ByteSource {
 public:
  TrickleSource(std::string first, std::string later)
      : bytes_(std::move(first)), later_(std::move(later)) {}
  size_t read(char* buffer, size_t size) override {
    const size_t n = std::min({size, size_t{3}, bytes_.size() - position_});
    bytes_.copy(buffer, n, position_);
    position_ += n;
    if (n == 0) bytes_ += later_;
    return n;
  }
  size_t readAt(uint64_t, char*, size_t) override { return 0; }
  uint64_t size() override { return bytes_.size(); }

 private:
  std::string bytes_;
  std::string later_;
  size_t position_ = 0;
};

// Short reads are not the end of the file; the first end of file met is,
// even when the file has grown since: the rest of an unfinished line is
// never read as a line of its own.
TEST(DosLineReader, UnfinishedIsDecidedAtTheFirstEndOfFile) {
  TrickleSource whole("first line\r\nsecond line\r\n", "");
  EXPECT_EQ(unfinishedFlags(whole, 256), (Flags{false, false}));

  TrickleSource growing("first line\r\nsecond li", "ne\r\n");
  DosLineReader reader(growing, 256);
  std::string_view line;
  ASSERT_TRUE(reader.next(line));
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(line, "second li");
  EXPECT_TRUE(reader.lastLineUnfinished());
  EXPECT_FALSE(reader.next(line));
}

}  // namespace
}  // namespace kestrel
