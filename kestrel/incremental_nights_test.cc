// Thirty nights of a generated board whose caller log grows night by
// night (kesgen --nights), with what a real host does to it besides:
// rotations, a last line half written, an upload or a caller record whose
// second line comes the next night, a call's download written the next
// night, a Ctrl-Z at the end (text after it, then the Ctrl-Z gone), an
// emptied log and the same log restored, a night with nothing new, a
// long line cut in its middle, CR LF line ends cut between the CR and the
// LF, a damaged pass state, damaged uploads rows, rows that a run stopped
// before its commit left after the valid part, and a changed uploads line. Each night runs twice
// from the same kept files: on the board itself, which keeps its pass state from night to night,
// and on a fresh copy of its files without the pass state, which reads the whole log. Every
// bulletin, the tally, the marker and the position (but for the log file's numbers) must be the
// same bytes, the board's history the same figures, and the board must have read only what was new
// on every night where it could.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "board/state_files.h"
#include "console/screen_model.h"
#include "history/history_database.h"
#include "history/history_reader.h"
#include "kestrel/bulletin_record.h"
#include "kestrel/run_driver.h"
#include "testing/test_support.h"

namespace kestrel {
namespace {

namespace fs = std::filesystem;
using testing::readFile;
using testing::TempDir;
using testing::writeFile;

constexpr int kNights = 30;
constexpr char kCtrlZ = '\x1a';
constexpr const char* kHistory = "keshist.db";

// What the board's caller log holds before one night's run, and whether
// that night can read only what is new.
struct Night {
  std::string log;
  bool readsOnlyNew = true;
  bool uploadsPlainOn = true;
  bool damageState = false;
  // A byte of the ANSI uploads rows changed; bytes after their valid part.
  bool damageRows = false;
  bool rowsLeftOver = false;
  // Text after a Ctrl-Z: the run names it and ends with exit code 1.
  int exitCode = 0;
};

std::vector<std::string> generatedNights(const TempDir& dir) {
  const std::string board = dir.file("generated");
  const testing::RunResult made =
      testing::runProgram({testing::programPath("kesgen"), "--nights", std::to_string(kNights),
                           "--callers", "2400", "--rotate", "10", "--seed", "11", board},
                          dir.path());
  EXPECT_EQ(made.exitCode, 0) << made.output;
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(board + "/nights"))
    names.push_back(entry.path().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names.size(), static_cast<size_t>(kNights));
  return names;
}

// Where text's line holding what begins (the last such line), and where
// that line ends, its "\n" included.
std::pair<size_t, size_t> lastLineHolding(const std::string& text, const std::string& what) {
  const size_t at = text.rfind(what);
  EXPECT_NE(at, std::string::npos) << what;
  const size_t start = text.rfind('\n', at) + 1;
  return {start, text.find('\n', at) + 1};
}

std::string withCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// The nights as the board's host leaves the log. carry is what the host
// writes only the next night.
std::vector<Night> boardNights(const std::vector<std::string>& files) {
  std::vector<Night> nights;
  std::string log;
  std::string carry;
  std::string saved;
  for (int n = 1; n <= kNights; ++n) {
    const std::string& file = files[static_cast<size_t>(n - 1)];
    Night night;
    if (file.ends_with(".new")) {
      log.clear();
      night.readsOnlyNew = false;
    }
    std::string add = carry + readFile(file);
    carry.clear();
    const auto holdBackFrom = [&](size_t at) {
      carry = add.substr(at);
      add.resize(at);
    };
    switch (n) {
      case 3: {  // a line half written
        const size_t lineStart = add.rfind('\n', add.size() * 3 / 5) + 1;
        holdBackFrom(lineStart + 7);
        break;
      }
      case 4:  // a caller's download that the host writes the next night
        holdBackFrom(lastLineHolding(add, "  Downloaded ").first);
        break;
      case 5:  // an upload whose description comes the next night
        holdBackFrom(lastLineHolding(add, "Uploaded").second);
        break;
      case 6:  // a caller record whose second line comes the next night
        holdBackFrom(lastLineHolding(add, "CALLER #").second);
        break;
      case 8:  // the host ends the text with a Ctrl-Z
        add += kCtrlZ;
        break;
      case 9:  // and writes on after it
        night.exitCode = 1;
        break;
      case 10: {  // the Ctrl-Z is gone again: the whole log is read
        log.erase(log.find(kCtrlZ), 1);
        night.readsOnlyNew = false;
        break;
      }
      case 13:  // the log emptied
        saved = log + add;
        log.clear();
        add.clear();
        night.readsOnlyNew = false;
        break;
      case 14:  // and put back, grown
        log = saved;
        night.readsOnlyNew = false;
        break;
      case 16:  // nothing new, and rows that a stopped run left
        holdBackFrom(0);
        night.rowsLeftOver = true;
        break;
      case 18: {  // a long line, cut in its third part
        add += "  Comment left for Sysop at 10:00 " + std::string(700, 'x') + "\n";
        holdBackFrom(add.size() - 150);
        break;
      }
      case 20:
        night.damageRows = true;
        night.readsOnlyNew = false;
        break;
      case 23:
        night.damageState = true;
        night.readsOnlyNew = false;
        break;
      case 24: {  // CR LF line ends, the last one cut between CR and LF
        add = withCrLf(add);
        holdBackFrom(add.size() - 1);
        break;
      }
      case 26:  // a changed uploads line: the state does not fit it
      case 28:
        night.readsOnlyNew = false;
        break;
      case 30:
        add += kCtrlZ;
        break;
      default:
        break;
    }
    night.uploadsPlainOn = n < 26 || n >= 28;
    log += add;
    night.log = log;
    nights.push_back(night);
  }
  return nights;
}

std::string configuration(bool uploadsPlainOn) {
  const std::vector<std::string> lines = {"THE GENERATED BOARD",
                                          "CALLERS.LOG",
                                          "UPLOADS.ANS",
                                          uploadsPlainOn ? "UPLOADS.BBS" : "NONE",
                                          "NONE",
                                          "NONE",
                                          "STATS.ANS",
                                          "STATS.BBS",
                                          "DOWNLOAD.ANS",
                                          "DOWNLOAD.BBS",
                                          "NONE",
                                          "NONE",
                                          "NONE",
                                          "NONE",
                                          "NONE",
                                          "NONE"};
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

RunOutcome runNight(const TempDir& board, const Night& night) {
  writeFile(board.file("KESTREL.CFG"), configuration(night.uploadsPlainOn));
  writeFile(board.file("CALLERS.LOG"), night.log);
  const fs::path saved = fs::current_path();
  fs::current_path(board.path());
  ScreenConsole console;
  const RunOutcome outcome =
      runBoard({.configurationPath = "KESTREL.CFG", .historyFile = kHistory}, console);
  fs::current_path(saved);
  return outcome;
}

// Every file of the board but the pass state, which the whole-log run
// never had. The uploads rows files are compared too: the whole-log run
// makes them anew.
std::set<std::string> keptFiles(const TempDir& board) {
  std::set<std::string> names;
  for (const std::string& name : testing::namesIn(board))
    if (name != kPassStateFile && !name.starts_with(kHistory)) names.insert(name);
  return names;
}

// What the board's history holds, as text: every day's figures, the four
// top lists whole, and what it says of the last run but its time.
std::string historyOf(const TempDir& board) {
  HistoryDatabase history;
  EXPECT_TRUE(history.open(board.file(kHistory), HistoryDatabase::Use::kRead).isOk());
  HistoryReader reader(history);
  std::string text;
  std::vector<PeriodFigures> days;
  EXPECT_TRUE(reader.periodFigures(Period::kDay, {}, days).isOk());
  for (const PeriodFigures& d : days)
    text += d.period + " " + std::to_string(d.callers) + " " + std::to_string(d.newUsers) + " " +
            std::to_string(d.uploads) + " " + std::to_string(d.downloads) + " " +
            std::to_string(d.messages) + " " + std::to_string(d.doors) + "\n";
  for (const TopList list :
       {TopList::kFiles, TopList::kCallers, TopList::kUploaders, TopList::kDownloaders}) {
    std::vector<TopRow> rows;
    EXPECT_TRUE(reader.top(list, {}, 0, rows).isOk());
    for (const TopRow& row : rows) text += row.name + " " + std::to_string(row.count) + "\n";
  }
  std::optional<RunSummary> last;
  EXPECT_TRUE(reader.lastRun(last).isOk());
  if (last)
    text += last->resumeRule + " " + std::to_string(last->logFrom) + " " +
            std::to_string(last->logTo) + " " + last->lastCaller + "\n";
  return text;
}

// The downloads bulletin's record without the stamps of the files, which
// are each board's own: what each form was made from, its size and the
// checksum of its bytes.
std::string recordWithoutStamps(const std::string& bytes) {
  const std::optional<BulletinRecord> record = parseBulletinRecord(bytes);
  if (!record) return "damaged: " + bytes;
  std::string text;
  for (const WrittenForm& form : *record) {
    text += form.path + " " + std::to_string(form.inputs) + " " + std::to_string(form.stamp.size) +
            " " + std::to_string(form.checksum) + "\n";
  }
  return text;
}

// A file's bytes as the two boards can share them: the position names
// the log's device and inode, and the bulletin's record the stamps of
// the files, each board's own.
std::string comparable(const std::string& name, const std::string& bytes) {
  if (name == kBulletinRecordFile) return recordWithoutStamps(bytes);
  return name == kPositionFile ? testing::positionWithoutFileNumbers(bytes) : bytes;
}

void copyWithoutPassState(const TempDir& from, const TempDir& to) {
  for (const std::string& name : testing::namesIn(from))
    if (name != kPassStateFile)
      fs::copy_file(from.file(name), to.file(name), fs::copy_options::overwrite_existing);
}

TEST(IncrementalNights, EveryNightGivesTheBytesOfAPassOverTheWholeLog) {
  const TempDir work;
  const std::vector<Night> nights = boardNights(generatedNights(work));
  const TempDir board;
  int readOnlyNew = 0;
  for (size_t n = 0; n < nights.size(); ++n) {
    const Night& night = nights[n];
    const std::string when = "night " + std::to_string(n + 1);
    if (night.damageState) {
      std::string state = readFile(board.file(kPassStateFile));
      ASSERT_GT(state.size(), 100u) << when;
      state[state.size() / 2] ^= 1;
      writeFile(board.file(kPassStateFile), state);
    }
    if (night.damageRows || night.rowsLeftOver) {
      std::string rows = readFile(board.file(kAnsiRowsFile));
      ASSERT_GT(rows.size(), 100u) << when;
      if (night.damageRows) rows[rows.size() / 3] ^= 1;
      if (night.rowsLeftOver) rows += "a row of a run stopped before its commit\r\n";
      writeFile(board.file(kAnsiRowsFile), rows);
    }
    const TempDir whole;
    copyWithoutPassState(board, whole);
    const RunOutcome incremental = runNight(board, night);
    const RunOutcome full = runNight(whole, night);
    ASSERT_EQ(incremental.exitCode, night.exitCode) << when;
    ASSERT_EQ(full.exitCode, night.exitCode) << when;
    EXPECT_EQ(full.passReadFrom, 0u) << when;
    EXPECT_EQ(incremental.passReadFrom > 0, night.readsOnlyNew) << when;
    if (incremental.passReadFrom > 0) ++readOnlyNew;
    EXPECT_EQ(keptFiles(board), keptFiles(whole)) << when;
    for (const std::string& name : keptFiles(whole))
      EXPECT_EQ(comparable(name, readFile(board.file(name))),
                comparable(name, readFile(whole.file(name))))
          << when << ": " << name;
    EXPECT_EQ(historyOf(board), historyOf(whole)) << when << ": the history";
  }
  EXPECT_EQ(readOnlyNew, 20);
}

}  // namespace
}  // namespace kestrel
