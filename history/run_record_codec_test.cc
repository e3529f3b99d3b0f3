#include "history/run_record_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrel {
namespace {

RunRecord fullRecord() {
  RunRecord r;
  r.runKey = "0123456789abcdef0123456789abcdef";
  r.ranAt = "1993-01-05 23:59:01";
  r.runDate = "1993-01-05";
  r.boardName =
      "THE \x8e"
      "BOARD";
  r.programVersion = "2.10";
  r.resumeRule = RecordedResumeRule::kSameLog;
  r.logFrom = 1234;
  r.logTo = 5678;
  r.logSize = 6000;
  r.lastCaller = "1204";
  r.resumePosition = "v1 5678 6000 aa bb";
  r.calls = {{"1203", 1203, "MARY", "1993-01-04", "11:30"},
             {"1204", 1204, std::string("BOB\0O'NEIL", 10), "1993-01-05", "14:05"}};
  r.newUsers = {{0, "1993-01-04"}};
  r.uploads = {{kNoCall, "1993-01-03", "EARLY.ZIP", ""},
               {0, "1993-01-04", "GRAPHICS.ZIP", "Paint program"}};
  r.downloads = {{1, "1993-01-05", "GAME.ZIP", false}, {1, "1993-01-05", "GAME.ZIP", true}};
  r.counters = {{"1993-01-04", "doorsEntered", 2}, {"1993-01-05", "publicMessages", 40000}};
  r.netMail =
      RecordedNetMail{"Mon 01-04-93",        "12 Total Messages Sent",      "3 Messages Imported",
                      "0 Messages rejected", "1 Messages routed elsewhere", "2 Messages passed on"};
  return r;
}

TEST(RunRecordCodec, ReadsBackWhatItWrote) {
  const RunRecord record = fullRecord();
  EXPECT_EQ(decodeRunRecord(encodeRunRecord(record)), record);
  RunRecord bare;
  bare.runKey = "k";
  EXPECT_EQ(decodeRunRecord(encodeRunRecord(bare)), bare);
}

// The bytes of the format itself: a record waiting from an earlier run
// must read back after an upgrade, so the layout may not drift.
TEST(RunRecordCodec, WritesTheDocumentedBytes) {
  RunRecord r;
  r.runKey = "K";
  r.resumeRule = RecordedResumeRule::kMarker;
  r.logTo = 0x0102;
  std::string body;
  body += std::string("\x01\0\0\0K", 5);           // runKey
  body += std::string(16, '\0');                   // ranAt, runDate, boardName, programVersion
  body += '\x04';                                  // resumeRule
  body += std::string(8, '\0');                    // logFrom
  body += std::string("\x02\x01\0\0\0\0\0\0", 8);  // logTo
  body += std::string(8, '\0');                    // logSize
  body += std::string(8, '\0');                    // lastCaller, resumePosition
  body += std::string(20, '\0');                   // five empty lists
  body += '\0';                                    // no net-mail figures
  uint64_t hash = 14695981039346656037ull;
  for (const char c : body) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  std::string expected = "KESHRUN\n" + std::string("\x01\0\0\0", 4);
  expected += static_cast<char>(body.size());
  expected += std::string(3, '\0');
  expected += body;
  for (int i = 0; i < 8; ++i) expected += static_cast<char>((hash >> (8 * i)) & 0xff);
  EXPECT_EQ(encodeRunRecord(r), expected);
}

TEST(RunRecordCodec, ReadsTheRecordsOfAFileInTurn) {
  RunRecord second = fullRecord();
  second.runKey = "second";
  const std::string bytes = encodeRunRecord(fullRecord()) + encodeRunRecord(second);
  const auto records = decodeRunRecords(bytes);
  ASSERT_TRUE(records);
  EXPECT_EQ(*records, (std::vector<RunRecord>{fullRecord(), second}));
  EXPECT_FALSE(decodeRunRecords(""));
  EXPECT_FALSE(decodeRunRecords(bytes.substr(0, bytes.size() - 1)));
  EXPECT_FALSE(decodeRunRecords(bytes + "K"));
}

TEST(RunRecordCodec, RefusesEveryCutOfARecord) {
  const std::string bytes = encodeRunRecord(fullRecord());
  for (size_t size = 0; size < bytes.size(); ++size)
    EXPECT_FALSE(decodeRunRecord(bytes.substr(0, size))) << "cut to " << size;
}

TEST(RunRecordCodec, RefusesChangedBytes) {
  const std::string good = encodeRunRecord(fullRecord());
  static const struct {
    const char* what;
    size_t at;
    char byte;
  } cases[] = {
      {"magic", 0, 'k'},
      {"version", 8, '\x02'},
      {"body length", 12, '\x01'},
      {"a byte of the body", 40, '\x7f'},
      {"the checksum", good.size() - 1, '\x00'},
  };
  for (const auto& c : cases) {
    std::string bad = good;
    bad[c.at] = bad[c.at] == c.byte ? static_cast<char>(c.byte + 1) : c.byte;
    EXPECT_FALSE(decodeRunRecord(bad)) << c.what;
  }
  EXPECT_FALSE(decodeRunRecord(good + "x")) << "a byte after the checksum";
}

// Records that are whole and checksummed but say what no run can.
TEST(RunRecordCodec, RefusesImpossibleContent) {
  RunRecord noSuchCall = fullRecord();
  noSuchCall.downloads.push_back({2, "1993-01-05", "X.ZIP", false});
  EXPECT_FALSE(decodeRunRecord(encodeRunRecord(noSuchCall)));
  RunRecord noSuchRule = fullRecord();
  noSuchRule.resumeRule = static_cast<RecordedResumeRule>(9);
  EXPECT_FALSE(decodeRunRecord(encodeRunRecord(noSuchRule)));
}

}  // namespace
}  // namespace kestrel
