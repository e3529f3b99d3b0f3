#include "testing/hardening_board.h"

#include <ctime>
#include <filesystem>

#include "board/tally_record.h"
#include "testing/host_user_fixture.h"
#include "testing/test_support.h"
#include "text/text_format.h"

namespace kestrel::testing {

std::vector<std::string> boardConfigurationLines() {
  // Position carries the meaning here: a line added or moved shifts the numbers used in
  // boardBulletins and comparesAcrossRuns.
  return {"Harbour Light BBS", "CALLERS.LOG", "out/UPL.ANS",  "out/UPL.TXT",
          "out/NEW.ANS",       "out/NEW.TXT", "out/STA.ANS",  "out/STA.TXT",
          "out/DL.ANS",        "out/DL.TXT",  "CNACT.LOG",    "out/NET.ANS",
          "out/NET.TXT",       "SFUSERS.DAT", "out/LAST.ANS", "out/LAST.TXT"};
}

std::string boardConfiguration() {
  std::string text;
  for (const std::string& line : boardConfigurationLines()) text += line + "\r\n";
  return text;
}

std::vector<std::string> boardBulletins() {
  const auto lines = boardConfigurationLines();
  std::vector<std::string> bulletins;
  for (int n : {3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 15, 16}) bulletins.push_back(lines[n - 1]);
  return bulletins;
}

namespace {

std::string localDateNow() {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  return formatText("%04d-%02d-%02d", today.tm_year + 1900, today.tm_mon + 1, today.tm_mday);
}

// The day the test program started on.
const std::string kStartDate = localDateNow();

}  // namespace

bool comparesAcrossRuns(const std::string& bulletin) {
  const std::vector<std::string> lines = boardConfigurationLines();
  const bool showsTheDay = bulletin == lines[4] || bulletin == lines[5];
  // kStartDate is set during static initialisation, so a test that runs past midnight sees a
  // different date here and gets false for those two bulletins.
  return !showsTheDay || localDateNow() == kStartDate;
}

std::string callerLogStart() { return "**** Spitfire log opened on 01-04-93 at 00:00 ****\r\n"; }

std::string callerLogText(int first, int last, int names) {
  std::string log;
  for (int n = first; n <= last; ++n) {
    // The day stays within 1 to 28, so it is valid in January: caller 27 calls on the 28th and
    // caller 28 on the 1st again.
    log += formatText("CALLER # %d\r\n   CALLER NUMBER%d called at 09:14 on 01-%02d-93\r\n", n, n,
                      n % 28 + 1);
    log += "  Connected at 2400 bps.\r\n  ANSI Color Graphics Selected.\r\n";
    // names must not be 0. With names 3, caller 7 downloads F1.ZIP, and the files run from F0 to
    // F2 as in tallyFileBytes.
    log += formatText("  Downloaded C:\\FILES\\F%d.ZIP at 09:41\r\n", n % names);
    if (n % 4 == 0) {
      log += formatText("  Uploaded U%d.ZIP at 09:50\r\n          Upload number %d\r\n", n, n);
    }
    log += "  Logged off at 09:55\r\n";
  }
  return log;
}

std::string userFileBytes(int users) {
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const std::string firstCall = formatText("%02d-01-%02d", today.tm_mon + 1, today.tm_year % 100);
  std::string bytes;
  for (int u = 0; u < users; ++u) {
    // The four remainders together repeat only after 840 users, the least common multiple of 12,
    // 28, 24 and 60, so last calls are distinct up to that many.
    bytes += hostUserRecord(
        {formatText("USER NUMBER %d", u), formatText("PLACE %d", u),
         formatText("%02d-%02d-93 %02d:%02d", u % 12 + 1, u % 28 + 1, u % 24, u % 60),
         "555-123-4567", firstCall});
  }
  return bytes;
}

std::string sampleNetMailLog() {
  return readFile(std::string(KESTREL_SOURCE_DIR) + "/examples/CNACT.LOG");
}

std::string tallyFileBytes(int names, int count) {
  std::vector<TallyRecord> records;
  for (int i = 0; i < names; ++i) {
    records.push_back(TallyRecord::named(formatText("F%d.ZIP", i), static_cast<int16_t>(count)));
  }
  return encodeTallyRecords(records);
}

ChildOptions kestrelIn(const std::string& directory) {
  return {.argv = {programPath("kestrel"), "KESTREL.CFG", "S"}, .directory = directory};
}

void writeBoard(const std::string& directory, const std::string& callerLog, int users) {
  std::filesystem::create_directories(directory + "/out");
  writeFile(directory + "/KESTREL.CFG", boardConfiguration());
  writeFile(directory + "/CALLERS.LOG", callerLog);
  writeFile(directory + "/CNACT.LOG", sampleNetMailLog());
  writeFile(directory + "/SFUSERS.DAT", userFileBytes(users));
}

}  // namespace kestrel::testing
