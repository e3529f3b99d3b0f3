// A night that would write the downloads bulletin's bytes again leaves
// its files as they are, and only while they are still the files the last
// run wrote; anything else writes them again.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "board/state_files.h"
#include "kestrel/bulletin_record.h"
#include "kestrel/test_tally_run.h"
#include "platform/files.h"

namespace kestrel {
namespace {

using namespace kestrel::testing;

const std::string kLog = logStart() + callerRecord("1") + downloadLine("ZED.ZIP") +
                         callerRecord("2") + downloadLine("ALPHA.ZIP");
// The same log grown by a caller who downloads nothing, on the same day:
// the bulletin's bytes stay the same.
const std::string kGrownQuietly = kLog + callerRecord("3");

FileStamp stampOf(const char* path) {
  const std::optional<FileStamp> stamp = fileStampAt(path);
  EXPECT_TRUE(stamp) << path;
  return stamp.value_or(FileStamp{});
}

void setModified(const char* path, time_t seconds, long nanoseconds) {
  const struct timespec times[2] = {{0, UTIME_OMIT}, {seconds, nanoseconds}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path, times, 0), 0) << path;
}

class KeptBulletin : public InScratchDirectory {
 protected:
  void night(const std::string& log, const TallyRunOptions& options = {}) {
    const TallyRunResult result = runTally(log, options);
    ASSERT_FALSE(result.stopped || result.writeFailed) << result.stopPath;
  }
};

TEST_F(KeptBulletin, ANightWithNothingNewLeavesBothFormsAsTheyAre) {
  night(kLog);
  const std::string ansi = readFile("ansi.bbs");
  const std::string plain = readFile("plain.bbs");
  const FileStamp ansiStamp = stampOf("ansi.bbs");
  const FileStamp plainStamp = stampOf("plain.bbs");
  for (const std::string& log : {kLog, kGrownQuietly, kGrownQuietly}) {
    night(log);
    EXPECT_EQ(stampOf("ansi.bbs"), ansiStamp);
    EXPECT_EQ(stampOf("plain.bbs"), plainStamp);
    EXPECT_EQ(readFile("ansi.bbs"), ansi);
    EXPECT_EQ(readFile("plain.bbs"), plain);
  }
  EXPECT_EQ(readFile(kMarkerFile), "3\r\n");
  // Nothing of the forms' new files is left beside them.
  for (const auto& entry : std::filesystem::directory_iterator("."))
    EXPECT_EQ(entry.path().filename().string().find(".kes-"), std::string::npos) << entry.path();
}

// Each disturbance of the plain form, then a night with nothing new: the
// form is written again (another file than the one there), with the bytes
// of a night that writes it; the ANSI form, left alone, stays as it is.
TEST_F(KeptBulletin, AFormThatIsNoLongerTheFileWrittenIsWrittenAgain) {
  const struct {
    const char* what;
    std::function<void()> disturb;
  } cases[] = {
      {"touched", [] { setModified("plain.bbs", 1000000000, 0); }},
      {"removed", [] { std::remove("plain.bbs"); }},
      {"replaced by a copy of its bytes",
       [] {
         const std::string bytes = readFile("plain.bbs");
         std::remove("plain.bbs");
         writeFile("plain.bbs", bytes);
       }},
      {"changed in one byte, its size and time put back",
       [] {
         const std::optional<FileStamp> before = fileStampAt("plain.bbs");
         std::string bytes = readFile("plain.bbs");
         bytes[bytes.size() / 2] ^= 0x20;
         std::FILE* file = std::fopen("plain.bbs", "r+b");
         ASSERT_NE(file, nullptr);
         ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
         std::fclose(file);
         setModified("plain.bbs", before->modifiedSeconds, before->modifiedNanoseconds);
         ASSERT_EQ(fileStampAt("plain.bbs"), before) << "only its bytes tell";
       }},
      {"its record damaged",
       [] {
         std::string record = readFile(kBulletinRecordFile);
         record[record.size() / 2] ^= 1;
         writeFile(kBulletinRecordFile, record);
       }},
      {"its record gone", [] { std::remove(kBulletinRecordFile); }},
  };
  for (const auto& c : cases) {
    for (const char* file : {"ansi.bbs", "plain.bbs", kTallyFile, kMarkerFile, kPositionFile,
                             kPassStateFile, kBulletinRecordFile})
      std::remove(file);
    night(kLog);
    const std::string plain = readFile("plain.bbs");
    const FileStamp ansiStamp = stampOf("ansi.bbs");
    c.disturb();
    const std::optional<FileStamp> disturbed = fileStampAt("plain.bbs");
    night(kGrownQuietly);
    EXPECT_EQ(readFile("plain.bbs"), plain) << c.what;
    EXPECT_NE(fileStampAt("plain.bbs"), disturbed) << c.what;
    const bool recordLost = std::string(c.what).starts_with("its record");
    EXPECT_EQ(stampOf("ansi.bbs") == ansiStamp, !recordLost) << c.what;
    // And the night after it leaves the new file as it is.
    const FileStamp rewritten = stampOf("plain.bbs");
    night(kGrownQuietly);
    EXPECT_EQ(stampOf("plain.bbs"), rewritten) << c.what;
  }
}

// What a form is made from changed: a new download, another period end
// date, another file named for it. Only the forms concerned are written.
TEST_F(KeptBulletin, AFormMadeFromSomethingElseIsWrittenAgain) {
  night(kLog);
  FileStamp ansi = stampOf("ansi.bbs");
  night(kLog + callerRecord("3") + downloadLine("NEW.ZIP"));
  EXPECT_NE(stampOf("ansi.bbs"), ansi) << "a new download";
  EXPECT_NE(readFile("ansi.bbs").find("NEW.ZIP"), std::string::npos);

  ansi = stampOf("ansi.bbs");
  const std::string laterDay = kLog + callerRecord("3") + downloadLine("NEW.ZIP") +
                               "CALLER # 4\n   SAMPLE USER called at 10:00 on 01-06-93\n";
  night(laterDay);
  EXPECT_NE(stampOf("ansi.bbs"), ansi) << "another period end date";
  EXPECT_NE(readFile("plain.bbs").find("01-06-93"), std::string::npos);

  // Line 10 names another file: that one is written, the ANSI form kept.
  ansi = stampOf("ansi.bbs");
  const std::string plain = readFile("plain.bbs");
  night(laterDay, {.plainPath = "other.bbs"});
  EXPECT_EQ(stampOf("ansi.bbs"), ansi);
  EXPECT_EQ(readFile("other.bbs"), plain);
  // And back: the first file is no longer in the record, and is written.
  const FileStamp first = stampOf("plain.bbs");
  night(laterDay);
  EXPECT_NE(stampOf("plain.bbs"), first);
  EXPECT_EQ(readFile("plain.bbs"), plain);
  EXPECT_EQ(stampOf("ansi.bbs"), ansi);
}

// A run stopped after its commit and before it put its bulletins in
// place leaves the new tally and record beside the old bulletin files: the
// next night, with nothing new, writes the bulletin of that tally.
TEST_F(KeptBulletin, AStopBeforeTheBulletinsWerePutInPlaceIsMendedTheNextNight) {
  night(kLog);
  std::filesystem::rename("ansi.bbs", "old.ansi");
  std::filesystem::rename("plain.bbs", "old.plain");
  const std::string grown = kLog + callerRecord("3") + downloadLine("NEW.ZIP");
  night(grown);
  const std::string ansi = readFile("ansi.bbs");
  const std::string plain = readFile("plain.bbs");
  std::filesystem::rename("old.ansi", "ansi.bbs");
  std::filesystem::rename("old.plain", "plain.bbs");
  ASSERT_NE(readFile("ansi.bbs"), ansi);
  night(grown);
  EXPECT_EQ(readFile("ansi.bbs"), ansi);
  EXPECT_EQ(readFile("plain.bbs"), plain);
}

TEST(BulletinRecord, ReadsBackAsWrittenAndADamagedOneIsNone) {
  const BulletinRecord record = {
      {BulletinForm::kPlain, "dl/plain.bbs", 0x0123456789abcdefull, {1, 2, 3, -4, 5}, 6},
      {BulletinForm::kAnsi, "a path with blanks .ans", 7, {8, 9, 10, 11, 999999999}, ~0ull},
  };
  const std::string text = encodeBulletinRecord(record);
  EXPECT_EQ(parseBulletinRecord(text), record);
  EXPECT_EQ(parseBulletinRecord(encodeBulletinRecord({})), BulletinRecord{});
  for (size_t at = 0; at < text.size(); ++at) {
    std::string damaged = text;
    damaged[at] ^= 1;
    EXPECT_EQ(parseBulletinRecord(damaged), std::nullopt) << "byte " << at;
  }
  EXPECT_EQ(parseBulletinRecord(text.substr(0, text.size() - 1)), std::nullopt);
  EXPECT_EQ(parseBulletinRecord(""), std::nullopt);
}

}  // namespace
}  // namespace kestrel
