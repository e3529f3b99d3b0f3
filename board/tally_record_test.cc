// Tests of the tally file format: byte layout, byte order, names of every
// length, and what a damaged file gives.
#include "board/tally_record.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrel {
namespace {

std::string bytes(const char* text, size_t size) { return std::string(text, size); }

TEST(TallyRecord, EncodesNameZeroFilledAndCountLittleEndian) {
  std::string out;
  encodeTallyRecord(TallyRecord::named("GAME.ZIP", 0x0102), out);
  EXPECT_EQ(out, bytes("GAME.ZIP\0\0\0\0\0\x02\x01", 15));
  out.clear();
  encodeTallyRecord(TallyRecord::named("A", -2), out);
  EXPECT_EQ(out, bytes("A\0\0\0\0\0\0\0\0\0\0\0\0\xFE\xFF", 15));
}

TEST(TallyRecord, NamesOfTwelveAndThirteenCharacters) {
  const TallyRecord twelve = TallyRecord::named("ABCDEFGH.ZIP", 1);
  EXPECT_EQ(twelve.name(), "ABCDEFGH.ZIP");
  EXPECT_EQ(twelve.fileName[12], '\0');
  const TallyRecord thirteen = TallyRecord::named("ABCDEFGHI.ZIP", 1);
  EXPECT_EQ(thirteen.name(), "ABCDEFGHI.ZIP");
  EXPECT_EQ(TallyRecord::named("ABCDEFGHIJ.ZIP", 1).name(), "ABCDEFGHIJ.ZI");
  std::string out;
  encodeTallyRecord(thirteen, out);
  EXPECT_EQ(out, bytes("ABCDEFGHI.ZIP\x01\x00", 15));
}

// The two words of a name's field hold the record's field: built from the
// name alone, or read in place with other bytes after the name.
TEST(TallyRecord, NameFieldHoldsTheRecordsField) {
  const std::string letters = "ABCDEFGHIJKLMNOP";
  const std::string after = "xyz\x01\xFF abcdefghijklmnop";
  for (size_t length = 0; length <= 15; ++length) {
    const std::string name = letters.substr(0, length);
    const TallyNameField field = TallyNameField::of(name);
    EXPECT_EQ(field.bytes(), TallyRecord::named(name, 1).fileName) << name;
    if (length <= TallyRecord::kNameSize) {
      const std::string line = name + after;
      EXPECT_EQ(TallyNameField::inPlace(std::string_view(line).substr(0, length)), field) << name;
    }
    // Names that differ in any byte of the field differ; bytes after it
    // play no part.
    std::string other = name;
    if (length > 0) other[length - 1] = 'z';
    EXPECT_EQ(field == TallyNameField::of(other), length == 0 || length > 13) << name;
  }
}

TEST(TallyRecord, DecodeKeepsEveryByteAndReadsNoFurtherThanTheField) {
  // A name with bytes after its zero, and a 13-byte name: the second
  // record's count must not be read as part of the first one's name.
  const std::string file = bytes("AB\0junkjunkjk\x05\x00", 15) + bytes("ABCDEFGHIJKLM\xFF\x7F", 15);
  const auto records = decodeTallyRecords(file);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].name(), "AB");
  EXPECT_EQ(records[0].count, 5);
  EXPECT_EQ(records[1].name(), "ABCDEFGHIJKLM");
  EXPECT_EQ(records[1].count, 32767);
  EXPECT_EQ(encodeTallyRecords(records), file);
}

TEST(TallyRecord, TrailingPartialRecordIsIgnored) {
  const std::string whole = bytes("X.ZIP\0\0\0\0\0\0\0\0\x03\x00", 15);
  for (size_t extra : {0u, 1u, 14u}) {
    EXPECT_EQ(decodeTallyRecords(whole + std::string(extra, 'Q')).size(), 1u) << extra;
  }
  EXPECT_TRUE(decodeTallyRecords(bytes("X.ZIP", 5)).empty());
  EXPECT_TRUE(decodeTallyRecords("").empty());
}

TEST(TallyRecord, CountStopsAt32767) {
  static const struct {
    int16_t before, after;
  } cases[] = {{0, 1}, {-1, 0}, {-32768, -32767}, {32766, 32767}, {32767, 32767}};
  for (const auto& c : cases) {
    TallyRecord record = TallyRecord::named("F", c.before);
    record.addDownload();
    EXPECT_EQ(record.count, c.after) << c.before;
  }
}

TEST(TallySortedForm, IsWhatSortingLeavesUnchanged) {
  const auto record = [](std::string_view field) {
    std::string bytes(field);
    bytes.resize(TallyRecord::kNameSize, '\0');
    return bytes + std::string("\x01\x00", 2);
  };
  struct Case {
    std::string bytes;
    bool sorted;
  };
  const Case cases[] = {
      {"", true},
      {record("A.ZIP") + record("B.ZIP"), true},
      {record("B.ZIP") + record("A.ZIP"), false},
      {record("A.ZIP") + record("A.ZIP"), false},                 // a name twice
      {record("A") + record("A.ZIP"), true},                      // a name before a longer one
      {record("A.ZIP") + record("\xe9T\xe9.ZIP"), true},          // bytes above 0x7F last
      {record(std::string("A\0x", 3)), false},                    // bytes after the zero
      {record(""), false},                                        // no name
      {record("ABCDEFGHIJKLM") + record("ABCDEFGHIJKLN"), true},  // 13 bytes, no zero
      {record("A.ZIP") + "x", false},                             // a partial record
  };
  for (const Case& c : cases) EXPECT_EQ(isInSortedForm(c.bytes), c.sorted) << c.bytes;
}

}  // namespace
}  // namespace kestrel
