// Tests of the user file reader: the length-prefixed fields, and records
// handed out one at a time from large reads, a short last one included.
#include "board/host_user_record.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "board/user_file_scan.h"
#include "testing/host_user_fixture.h"

namespace kestrel {
namespace {

using testing::cutInside;
using testing::hostUserRecord;
using testing::setCountByte;
using testing::UserFields;

const UserFields kAnn{"Ann Able", "Boston, MA", "12-21-93 13:05", "555-111-2222", "12-01-93"};

TEST(LengthPrefixedField, ReadsTheSignedCountCutToTheLimit) {
  std::string record = hostUserRecord({std::string(30, 'n'), std::string(31, 'p'), "", "", ""});
  static const struct {
    unsigned char count;
    size_t limit;
    std::string value;
  } cases[] = {
      {0, 30, ""},
      {1, 30, "n"},
      {30, 30, std::string(30, 'n')},
      {127, 30, std::string(30, 'n')},
      {128, 30, ""},
      {200, 30, ""},
      {255, 30, ""},
      {30, 9, std::string(9, 'n')},
  };
  for (const auto& c : cases) {
    setCountByte(record, kUserNameField, c.count);
    EXPECT_EQ(lengthPrefixedField(record.data(), kUserNameField.offset, c.limit), c.value)
        << int{c.count};
  }
}

TEST(HostUserRecord, TakesTheFiveFieldsAtTheirOffsets) {
  const std::string bytes = hostUserRecord(kAnn);
  const HostUserRecord record(bytes.data());
  EXPECT_EQ(record.userName(), "Ann Able");
  EXPECT_EQ(record.callingFrom(), "Boston, MA");
  EXPECT_EQ(record.lastCall(), "12-21-93 13:05");
  EXPECT_EQ(record.phoneNumber(), "555-111-2222");
  EXPECT_EQ(record.firstCall(), "12-01-93");
}

TEST(HostUserRecord, CutsOverLongCountsAndEndsAtAZeroByte) {
  std::string bytes = hostUserRecord({std::string(30, 'n'), std::string(31, 'p'), "", "", ""});
  setCountByte(bytes, kCallingFromField, 40);  // reaches into the bytes after the place
  bytes[5] = '\0';                             // a terminated string ends at its zero
  const HostUserRecord record(bytes.data());
  EXPECT_EQ(record.callingFrom(), std::string(31, 'p'));
  EXPECT_EQ(record.userName(), "nnnn");
}

TEST(HostUserRecordWriter, CutsEachFieldToItsRoomAndFillsTheRest) {
  // Every value far longer than any room: each is cut before the next
  // field's count byte, so every field still reads back.
  const HostUserFields fields{std::string(400, 'n'), std::string(400, 'p'), std::string(400, 'l'),
                              std::string(400, 't'), std::string(400, 'f')};
  const std::string bytes = encodeHostUserRecord(fields, '\xEE');
  ASSERT_EQ(bytes.size(), kHostUserRecordSize);
  const HostUserRecord record(bytes.data());
  EXPECT_EQ(record.userName(), std::string(kUserNameLimit, 'n'));
  EXPECT_EQ(record.callingFrom(), std::string(kCallingFromLimit, 'p'));
  EXPECT_EQ(record.lastCall(), std::string(kLastCallLimit, 'l'));
  EXPECT_EQ(record.phoneNumber(), std::string(kPhoneNumberLimit, 't'));
  EXPECT_EQ(record.firstCall(), std::string(kFirstCallLimit, 'f'));
  // The room runs to the next count byte: a place longer than is read is
  // stored up to it, and the count byte says so.
  const HostUserField next[] = {kCallingFromField, kLastCallField, kPhoneNumberField,
                                kFirstCallField};
  const HostUserField fieldsInOrder[] = {kUserNameField, kCallingFromField, kLastCallField,
                                         kPhoneNumberField};
  for (size_t i = 0; i < 4; ++i) {
    const size_t room = next[i].offset - fieldsInOrder[i].offset - 1;
    EXPECT_EQ(static_cast<unsigned char>(bytes[fieldsInOrder[i].offset]), room) << i;
  }
  // The last room is longer than a signed count byte can say.
  EXPECT_EQ(static_cast<unsigned char>(bytes[kFirstCallField.offset]), 127);
}

TEST(HostUserRecordWriter, ShortFieldsLeaveTheFillerBetweenThem) {
  const std::string bytes = encodeHostUserRecord(kAnn, '\xEE');
  const HostUserRecord record(bytes.data());
  EXPECT_EQ(record.userName(), kAnn.userName);
  EXPECT_EQ(record.firstCall(), kAnn.firstCall);
  // Count byte plus characters for each field; every other byte filler.
  std::string expected(kHostUserRecordSize, '\xEE');
  const std::pair<HostUserField, std::string> placed[] = {{kUserNameField, kAnn.userName},
                                                          {kCallingFromField, kAnn.callingFrom},
                                                          {kLastCallField, kAnn.lastCall},
                                                          {kPhoneNumberField, kAnn.phoneNumber},
                                                          {kFirstCallField, kAnn.firstCall}};
  for (const auto& [field, value] : placed) {
    expected[field.offset] = static_cast<char>(value.size());
    expected.replace(field.offset + 1, value.size(), value);
  }
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(encodeHostUserRecord({}), std::string(kHostUserRecordSize, '\0'));
}

// Gives its bytes a few at a time, as a pipe or an interrupted read can.
class TrickleSource : public ByteSource {
 public:
  explicit TrickleSource(std::string bytes) : bytes_(std::move(bytes)) {}
  size_t read(char* buffer, size_t size) override {
    const size_t n = std::min({size, size_t{7}, bytes_.size() - position_});
    bytes_.copy(buffer, n, position_);
    position_ += n;
    return n;
  }
  size_t readAt(uint64_t, char*, size_t) override { return 0; }
  uint64_t size() override { return bytes_.size(); }

 private:
  std::string bytes_;
  size_t position_ = 0;
};

std::vector<std::string> userNames(ByteSource& source) {
  HostUserReader reader(source);
  HostUserRecord record;
  std::vector<std::string> names;
  while (reader.next(record)) names.emplace_back(record.userName());
  return names;
}

TEST(HostUserReader, GivesEveryRecordInFileOrderAcrossManyReads) {
  std::string file;
  std::vector<std::string> expected;
  // More records than one read takes, so the buffer is refilled.
  for (int i = 0; i < 2500; ++i) {
    expected.push_back("user " + std::to_string(i));
    file += hostUserRecord({expected.back(), "", "", "", ""});
  }
  StringSource whole(file);
  EXPECT_EQ(userNames(whole), expected);
  TrickleSource trickle(file.substr(0, 40 * kHostUserRecordSize));
  EXPECT_EQ(userNames(trickle), std::vector<std::string>(expected.begin(), expected.begin() + 40));
}

// A failed read gives no short record made of the bytes before it, and
// says that the records are not all there.
TEST(HostUserReader, AFailedReadEndsTheRecordsAndIsReported) {
  std::string file;
  for (int i = 0; i < 2500; ++i)
    file += hostUserRecord({"user " + std::to_string(i), "", "", "", ""});
  for (const size_t failAfter : {size_t{0}, size_t{100}, 1500 * kHostUserRecordSize + 7}) {
    FailingSource source(file, failAfter);
    HostUserReader reader(source);
    HostUserRecord record;
    size_t records = 0;
    while (reader.next(record)) ++records;
    EXPECT_TRUE(reader.failed()) << failAfter;
    EXPECT_LE(records * kHostUserRecordSize, failAfter) << failAfter;
  }
  StringSource whole(file);
  HostUserReader reader(whole);
  HostUserRecord record;
  while (reader.next(record)) {
  }
  EXPECT_FALSE(reader.failed());
}

TEST(HostUserReader, EmptyFileGivesNoRecord) {
  StringSource empty("");
  EXPECT_TRUE(userNames(empty).empty());
}

TEST(HostUserReader, ShortLastRecordCountsWithZerosForItsMissingBytes) {
  const std::string first = hostUserRecord(kAnn);
  // The last record stops inside its place: the count byte says 10.
  const std::string last = hostUserRecord({"Bo", "Rome, Italy", "01-02-94 10:00", "", ""});
  StringSource source(first + cutInside(last, kCallingFromField, 4));
  HostUserReader reader(source);
  HostUserRecord record;
  ASSERT_TRUE(reader.next(record));
  ASSERT_TRUE(reader.next(record));
  EXPECT_EQ(record.userName(), "Bo");
  EXPECT_EQ(record.callingFrom(), "Rome");
  EXPECT_EQ(record.lastCall(), "");
  EXPECT_EQ(record.firstCall(), "");
  EXPECT_FALSE(reader.next(record));
}

TEST(DatePairValue, ReadsTheTwoCharactersAtAPosition) {
  static const struct {
    const char* text;
    size_t position;
    int32_t value;
  } cases[] = {
      {"12-21-93 13:05", 1, 12},
      {"12-21-93 13:05", 7, 93},
      {"12-21-93 13:05", 13, 5},
      {"12-21-93 1", 10, 1},
      {"12-21-93 1", 13, 0},
      {"12-21-93", 10, 0},
      {" 5-01-93", 1, 5},
      {"ab-01-93", 1, 0},
      {"-5", 1, -5},
      {"", 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(datePairValue(c.text, c.position), c.value) << c.text << " @" << c.position;
  }
}

}  // namespace
}  // namespace kestrel
