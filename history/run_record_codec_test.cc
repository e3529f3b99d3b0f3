/*
 * Tests the run format from three sides: records encoded and decoded again, bytes built by hand
 * and compared with the encoder's, and runs written straight through RunRecordWriter, in orders
 * that a RunRecord cannot express. Several cases take the bytes of fullRecord, then cut, change or
 * join them, and expect none from the decoder. For damaged files, the spans found by intactRuns
 * are decoded once more, which shows both which runs were kept and that their offsets are exact.
 */
#include "history/run_record_codec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "history/run_record_frames.h"
#include "history/run_record_reader.h"
#include "history/run_record_writer.h"
#include "platform/byte_source.h"

namespace kestrel {
namespace {

// The texts hold bytes that careless string handling would lose: 0x8e in the board name and a NUL
// in the second user name, whose length 10 is given because a plain literal would end at BOB. The
// event lists must stand in the order the decoder gives back, events of no call first, or a round
// trip no longer compares equal.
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
  // With only a key set, the round trip goes through empty texts, empty lists and absent net-mail
  // figures.
  RunRecord bare;
  bare.runKey = "k";
  EXPECT_EQ(decodeRunRecord(encodeRunRecord(bare)), bare);
}

// Low byte first: le(0x0102, 8) gives 02 01 and six zeros. It does not use FrameWriter, so a
// changed byte order there shows as a difference here.
std::string le(uint64_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
  return out;
}

// A frame as the layout gives it: kind, length, payload and its check.
std::string frame(char kind, const std::string& payload, uint64_t& chain) {
  std::string bytes = kind + le(payload.size(), 4) + payload;
  const uint64_t check = frameCheck(bytes);
  // The caller's chain moves on with each frame built, so frames must be built in the order of the
  // file.
  chain = frameChain(chain, check);
  return bytes + le(check, 8);
}

// The bytes of the format itself: a run waiting from an earlier build
// must read back after an upgrade, so neither the layout nor the check
// may drift.
TEST(RunRecordCodec, WritesTheDocumentedBytes) {
  EXPECT_EQ(frameCheck(""), 0x540966abe7dcc8aeull);
  // Nine bytes: one full word through the loop of frameCheck, then a tail of one byte.
  EXPECT_EQ(frameCheck("KESHRUN\n\x02"), 0xfee4cf1c281f5b98ull);
  RunRecord r;
  r.runKey = "K";
  r.resumeRule = RecordedResumeRule::kMarker;
  r.logTo = 0x0102;
  const std::string start = "KESHRUN\n" + le(2, 4);
  uint64_t chain = frameCheck(start);
  // The payload is the key with its length 1, then the length 0 of an empty run date. The explicit
  // size 3 keeps that last zero in the string.
  std::string expected = start + frame('\x01', std::string("\x01K\0", 3), chain);
  std::string trailer(3, '\0');                    // ranAt, boardName, programVersion
  trailer += '\x04';                               // resumeRule
  trailer += le(0, 8) + le(0x0102, 8) + le(0, 8);  // logFrom, logTo, logSize
  trailer += std::string(2, '\0');                 // lastCaller, resumePosition
  trailer += '\x01';                               // the taken section only
  trailer += '\0';                                 // no net-mail figures
  // The chain here covers the start and the head only. It must be added before the trailer's own
  // frame is built, since that call moves the chain on.
  trailer += le(chain, 8);
  expected += frame('\x03', trailer, chain);
  EXPECT_EQ(encodeRunRecord(r), expected);
  // An event block: a day, a call and a marked download of that call.
  r.calls = {{"7", 7, "AL", "1993-01-02", "10:00"}};
  r.downloads = {{0, "1993-01-02", "A.ZIP", true}};
  // In the last tag, 0x65 is download (5) with the bits "of the call" (0x20) and "marked" (0x40).
  // The literals are split where a digit or a letter A to F follows a hex escape, which would
  // otherwise take it in.
  const std::string events =
      "\x01\x0a"
      "1993-01-02"
      "\x02\x01"
      "7" +
      le(7, 8) +
      "\x02"
      "AL"
      "\x05"
      "10:00"
      "\x65\x05"
      "A.ZIP";
  chain = frameCheck(start);
  const std::string head = frame('\x01', std::string("\x01K\0", 3), chain);
  // Compared are the block's kind, length and payload, not its check or what follows.
  EXPECT_EQ(encodeRunRecord(r).substr(start.size() + head.size(), 5 + events.size()),
            '\x02' + le(events.size(), 4) + events);
}

TEST(RunRecordCodec, ReadsTheRecordsOfAFileInTurn) {
  RunRecord second = fullRecord();
  second.runKey = "second";
  const std::string bytes = encodeRunRecord(fullRecord()) + encodeRunRecord(second);
  const auto records = decodeRunRecords(bytes);
  ASSERT_TRUE(records);
  EXPECT_EQ(*records, (std::vector<RunRecord>{fullRecord(), second}));
  // An empty file holds no run, and that gives none rather than an empty list.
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
  const size_t trailerCheck = good.size() - 8;
  // The offsets follow from the layout: 12 bytes of start, then the head frame of 5 + 44 + 8
  // bytes, since its payload is a 32-byte key and a 10-byte date with a length byte each. The next
  // frame thus starts at 69 and its payload at 74, so 80 lies inside the event block.
  static const struct {
    const char* what;
    size_t at;
    char byte;
  } cases[] = {
      {"magic", 0, 'k'},
      {"version", 8, '\x01'},
      {"the head's kind", 12, '\x02'},
      {"the head's length", 13, '\x01'},
      {"a byte of the event block", 80, '\x7f'},
      {"the trailer's check", trailerCheck, '\x00'},
  };
  for (const auto& c : cases) {
    std::string bad = good;
    // A byte that already has the wanted value is set to the next one, so that the copy differs in
    // every case.
    bad[c.at] = bad[c.at] == c.byte ? static_cast<char>(c.byte + 1) : c.byte;
    EXPECT_FALSE(decodeRunRecord(bad)) << c.what;
  }
  EXPECT_FALSE(decodeRunRecord(good + "x")) << "a byte after the trailer";
}

RunRecord keyed(const std::string& key) {
  RunRecord r = fullRecord();
  r.runKey = key;
  return r;
}

// The keys of the runs that intactRuns finds in bytes, in order.
std::vector<std::string> intactKeys(const std::string& bytes) {
  StringSource file(bytes);
  std::vector<std::string> keys;
  for (const RunSpan& span : intactRuns(file)) {
    // A span that is off by even one byte does not decode, so a key in the result also proves both
    // ends of the span.
    const auto run = decodeRunRecord(bytes.substr(span.from, span.to - span.from));
    keys.push_back(run ? run->runKey : "(a span that is no run)");
  }
  return keys;
}

// The runs whole from the start, and the tail of whole runs that ends the
// file; a run that a damaged one holds in a text (a caller's text may be
// any bytes) is not taken for one.
TEST(RunRecordReader, FindsTheIntactRunsOfADamagedFile) {
  const std::string a = encodeRunRecord(keyed("a"));
  const std::string b = encodeRunRecord(keyed("b"));
  const std::string c = encodeRunRecord(keyed("c"));
  RunRecord holder = keyed("holder");
  // The description is a whole encoded run, so its magic turns up when the damaged holder is
  // searched. That run is passed over because the bytes after it are the rest of the holder, not
  // another run or the file's end.
  holder.uploads.push_back({0, "1993-01-04", "RUN.ZIP", encodeRunRecord(keyed("inside"))});
  std::string damagedHolder = encodeRunRecord(holder);
  // The head's payload starts at 17 with the length of the key, so this changes a letter of
  // "holder" and the head's check no longer matches.
  damagedHolder[20] ^= 0x40;  // in its head
  std::string changedB = b;
  changedB[b.size() / 2] ^= 0x01;
  std::string badMagicA = a;
  badMagicA[0] = 'k';
  using Keys = std::vector<std::string>;
  const struct {
    const char* what;
    std::string bytes;
    Keys keys;
  } cases[] = {
      {"the middle run changed", a + changedB + c, {"a", "c"}},
      {"the middle run cut", a + b.substr(0, 100) + c, {"a", "c"}},
      {"the first run's magic changed", badMagicA + b + c, {"b", "c"}},
      {"the last run cut short", a + b + c.substr(0, c.size() - 1), {"a", "b"}},
      {"bytes before the first run", "junk" + a + b, {"a", "b"}},
      {"bytes after the last run", a + b + "junk", {"a", "b"}},
      {"a run held in a damaged run's text", a + damagedHolder + c, {"a", "c"}},
      {"a run held in the last run's text", a + damagedHolder, {"a"}},
      {"no run whole", changedB, {}},
      {"no run at all", "not a run\n", {}},
  };
  for (const auto& k : cases) EXPECT_EQ(intactKeys(k.bytes), k.keys) << k.what;
}

// Writes a run with the writer itself, as kestrel's pass does.
struct WrittenRun {
  // Declared before writer, so that it exists before the writer is built and can append to it. The
  // lambda keeps this, so an instance must not be copied or moved.
  std::string bytes;
  RunRecordWriter writer{[this](std::string_view part) { bytes.append(part); }, "key",
                         "1993-01-05"};
};

// Each frame whole and checked, but one event block left out: the run's
// chain tells.
TEST(RunRecordCodec, RefusesARunWithABlockLeftOut) {
  WrittenRun run;
  const std::string name(1000, 'F');
  // Each download takes 1 + 2 + 1000 bytes, about 200 KB in all, so the events fill several blocks
  // of 64 KiB and one can be removed with others left.
  for (int i = 0; i < 200; ++i) run.writer.download(RecordSection::kTaken, false, name, false);
  run.writer.finish(RunRecord{}, 0);
  const auto whole = decodeRunRecord(run.bytes);
  ASSERT_TRUE(whole);
  ASSERT_EQ(whole->downloads.size(), 200u);
  // The first block starts after the start and the head frame.
  const size_t first = 12 + 5 + 1 + 3 + 1 + 10 + 8;
  // Three of the four length bytes are enough for a block that closes soon after 64 KiB. The casts
  // keep bytes from 0x80 up from counting as negative.
  const size_t length = static_cast<unsigned char>(run.bytes[first + 1]) +
                        256u * static_cast<unsigned char>(run.bytes[first + 2]) +
                        65536u * static_cast<unsigned char>(run.bytes[first + 3]);
  ASSERT_EQ(run.bytes[first], '\x02');
  std::string leftOut = run.bytes;
  // The whole frame goes, head and check included, so the remaining frames still match their own
  // checks and only the chain in the trailer disagrees.
  leftOut.erase(first, 5 + length + 8);
  EXPECT_FALSE(decodeRunRecord(leftOut));
}

// Records that are whole and checked but say what no run can.
TEST(RunRecordCodec, RefusesImpossibleContent) {
  {
    WrittenRun noCallBefore;
    noCallBefore.writer.download(RecordSection::kTaken, true, "X.ZIP", false);
    noCallBefore.writer.finish(RunRecord{}, 0);
    EXPECT_FALSE(decodeRunRecord(noCallBefore.bytes)) << "of a call, with none before it";
  }
  {
    WrittenRun otherSection;
    otherSection.writer.call(RecordSection::kHeldApart, "1", 1, "AL", "");
    // The last call belongs to the held-apart section, so a taken download has no call to belong
    // to. This is refused even though the held-apart events are not asked for.
    otherSection.writer.download(RecordSection::kTaken, true, "X.ZIP", false);
    otherSection.writer.finish(RunRecord{}, 0);
    EXPECT_FALSE(decodeRunRecord(otherSection.bytes)) << "of a call of another section";
  }
  {
    WrittenRun eventAfterCounters;
    eventAfterCounters.writer.counter("1993-01-05", "callers", 1);
    eventAfterCounters.writer.download(RecordSection::kTaken, false, "X.ZIP", false);
    eventAfterCounters.writer.finish(RunRecord{}, 0);
    EXPECT_FALSE(decodeRunRecord(eventAfterCounters.bytes)) << "an event after the counters";
  }
  RunRecord noSuchRule = fullRecord();
  noSuchRule.resumeRule = static_cast<RecordedResumeRule>(9);
  // The frame checks match here; the reader fails the trailer because resumeRuleFromValue knows no
  // rule for 9.
  EXPECT_FALSE(decodeRunRecord(encodeRunRecord(noSuchRule)));
}

// The lead-in and the held-apart lines come back only when the trailer
// says the run took them, each event with its call and its day.
TEST(RunRecordCodec, GivesBackTheSectionsTheRunTook) {
  // The events are the same in each run written; only the sections named in the trailer differ.
  const auto written = [](uint8_t taken) {
    WrittenRun run;
    RunRecordWriter& w = run.writer;
    // No day has been set yet, so this download gets the run's date, 1993-01-05.
    w.download(RecordSection::kLeadIn, false, "LEAD.ZIP", false);
    w.day("1993-01-03");
    w.call(RecordSection::kHeldApart, "9", 9, "NEW", "09:00");
    w.upload(RecordSection::kHeldApart, true, "UP.ZIP", "Up");
    w.day("1993-01-04");
    w.call(RecordSection::kTaken, "10", 10, "LATER", "10:00");
    w.newUser(RecordSection::kTaken, true);
    w.download(RecordSection::kTaken, true, "GAME.ZIP", true);
    w.counter("1993-01-04", "callers", 1);
    w.finish(RunRecord{}, taken);
    return decodeRunRecord(run.bytes);
  };
  // With 0 the taken section still comes back: the reader refuses a trailer without its bit.
  const auto taken = written(0);
  ASSERT_TRUE(taken);
  // The key comes from the head, written with the writer's own arguments, not from the empty
  // record given to finish.
  EXPECT_EQ(taken->runKey, "key");
  EXPECT_EQ(taken->calls, (std::vector<RecordedCall>{{"10", 10, "LATER", "1993-01-04", "10:00"}}));
  EXPECT_EQ(taken->newUsers, (std::vector<RecordedNewUser>{{0, "1993-01-04"}}));
  // Indexes count only the calls handed back, so LATER is call 0 here and call 1 once the
  // held-apart call comes before it.
  EXPECT_EQ(taken->downloads, (std::vector<RecordedDownload>{{0, "1993-01-04", "GAME.ZIP", true}}));
  EXPECT_TRUE(taken->uploads.empty());
  EXPECT_EQ(taken->counters, (std::vector<RecordedCounter>{{"1993-01-04", "callers", 1}}));
  const auto apart =
      written(sectionBit(RecordSection::kLeadIn) | sectionBit(RecordSection::kHeldApart));
  ASSERT_TRUE(apart);
  EXPECT_EQ(apart->calls.size(), 2u);
  EXPECT_EQ(apart->downloads,
            (std::vector<RecordedDownload>{{kNoCall, "1993-01-05", "LEAD.ZIP", false},
                                           {1, "1993-01-04", "GAME.ZIP", true}}));
  EXPECT_EQ(apart->uploads, (std::vector<RecordedUpload>{{0, "1993-01-03", "UP.ZIP", "Up"}}));
}

}  // namespace
}  // namespace kestrel
