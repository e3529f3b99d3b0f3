// Screen controls that callers put into what they write (a name, a place,
// a file name, a description), and those of the other inputs (dates, the
// tally, the net-mail log), never reach a bulletin: a whole run of
// kestrel and its companions over a board with control bytes in every
// field that a bulletin shows writes each of them as a blank, in both
// forms of all six bulletins, and so does kesrecnt.log, which the
// operator reads on a terminal.
//
// The check: the same board with a letter in place of each of those
// bytes gives bulletins with exactly the same control bytes, so every
// control byte in a bulletin is one that its own lines put there. A zero
// byte ends its field, so what follows it is not shown either.
#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "board/tally_record.h"
#include "testing/hardening_board.h"
#include "testing/host_user_fixture.h"
#include "testing/test_support.h"

namespace kestrel::hardening {

using namespace kestrel::testing;
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// A field's bytes as the hostile board has them, or as the lettered
// board has them: each control byte and 0x7F becomes 'x'.
using Field = std::function<std::string(const std::string&)>;

std::string lettered(const std::string& text) {
  std::string out = text;
  for (char& c : out) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) c = 'x';
  }
  return out;
}

std::string asIs(const std::string& text) { return text; }

// Every control byte that a line of a text file can hold: not LF, which
// ends the line, and not 0x1A, which ends the file. A CR stands inside
// the line, where it is an ordinary byte.
std::string textFileControls() {
  std::string bytes;
  for (int b = 1; b < 0x20; ++b) {
    if (b != '\n' && b != 0x1A) bytes += static_cast<char>(b);
  }
  return bytes + "\x7f";
}

// The marker of a field: ESC and two letters, shown as a blank and the
// letters, so each field can be found in the bulletins it reaches.
std::string marked(const char* tag) { return std::string("\x1b") + tag; }

std::string callerLog(const Field& f) {
  const std::string controls = textFileControls();
  std::string log =
      "**** Spitfire log opened on " + f(marked("SD") + "\x01\x7f-93") + " at 00:00 ****\r\n";
  log += "CALLER # 1\r\n   FIRST CALLER called at 09:14 on 01-04-93\r\n";
  log += "CALLER # 2\r\n   " + f(marked("UN") + controls.substr(0, 17)) + " called at 09:20 on " +
         f(marked("ED") + "\x0d\x1f-93") + "\r\n";
  log += "  Connected at 2400 bps.\r\n";
  log += "  Downloaded C:\\FILES\\" + f(marked("DL") + "\x02\x1f\x7f.ZIP") + " at 09:41\r\n";
  log += "  Uploaded " + f(marked("UF") + "\x03\x7f.ZIP") + " at 09:50\r\n";
  log += "          " + f(marked("QD") + controls) + "\r\n";
  log += "  Uploaded " + f(marked("UG") + ".ZIP") + " at 09:52\r\n";
  log += "          " + f(marked("QZ") + "\x01" + std::string(1, '\0') + "\x1b[5mHIDDEN") + "\r\n";
  log += "  Logged off at 09:55\r\n";
  return log;
}

std::string netMailLog(const Field& f) {
  const std::string controls = textFileControls();
  return "-> Begun " + f(marked("ND") + controls) + "\r\n" + "  17 Messages Imported" +
         f(marked("NI") + controls + std::string(1, '\0') + "\x1b[5mHIDDEN") + "\r\n" +
         "  2 Messages routed elsewhere" + f(marked("NR") + controls) + "\r\n" +
         "  1 Messages rejected" + f(marked("NJ") + controls) + "\r\n" + "  4 Messages passed on" +
         f(marked("NP") + controls) + "\r\n" + "  23 Total Messages Sent" +
         f(marked("NT") + controls) + "\r\n" + "  Messages Processed 24\r\n";
}

// The user file is binary, so its fields can hold any byte: the name and
// the place share the control bytes between them, and the dates keep
// their digits where the programs read them.
std::string userFile(const Field& f) {
  std::string controls;
  for (int b = 1; b < 0x20; ++b) controls += static_cast<char>(b);
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  localtime_r(&now, &today);
  const std::string month = std::to_string(101 + today.tm_mon).substr(1);
  const std::string year = std::to_string(100 + today.tm_year % 100).substr(1);
  const HostUserFields hostile{
      f(marked("UU") + controls.substr(0, 16) + "\x7f" + std::string(1, '\0') + "HIDDEN"),
      f(marked("UP") + controls.substr(16) + "\x7f"),
      month + f("\x1b") + "21" + f("\x7f") + year + f("\x01") + "13" + f("\x1f") + "05",
      "555-123-4567", month + f("\x1b\x0a\x1a\x7f") + year + f("\x0d")};
  const HostUserFields ordinary{"PLAIN USER", "PLAIN PLACE", "01-02-93 10:00", "555-000-0000",
                                month + "-01-" + year};
  return testing::hostUserRecord(hostile) + testing::hostUserRecord(ordinary);
}

void writeBoardWith(const TempDir& dir, const Field& f) {
  std::filesystem::create_directories(dir.file("out"));
  writeFile(dir.file("KESTREL.CFG"), boardConfiguration());
  writeFile(dir.file("CALLERS.LOG"), callerLog(f));
  writeFile(dir.file("CNACT.LOG"), netMailLog(f));
  writeFile(dir.file("SFUSERS.DAT"), userFile(f));
  // A later run, so that the tally of earlier runs is listed too.
  writeFile(dir.file("kestally.dat"),
            encodeTallyRecords({TallyRecord::named(f(marked("TF") + "\x04\x1f\x7f.ARC"), 7)}));
  writeFile(dir.file("kestrel.dat"), "1\r\n");
}

// How often each control byte (and 0x7F) occurs in text.
std::array<int, 33> controlCounts(const std::string& text) {
  std::array<int, 33> counts{};
  for (char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20) ++counts[b];
    if (b == 0x7F) ++counts[32];
  }
  return counts;
}

void runBoard(const TempDir& dir) {
  const auto run =
      testing::runProgram({testing::programPath("kestrel"), "KESTREL.CFG", "N"}, dir.path());
  ASSERT_EQ(run.exitCode, 0) << run.output;
}

TEST(CallerTextInBulletins, EveryFieldOfEveryFormShowsItsControlBytesAsBlanks) {
  TempDir hostile, ordinary;
  writeBoardWith(hostile, asIs);
  writeBoardWith(ordinary, lettered);
  runBoard(hostile);
  runBoard(ordinary);
  // The fields each bulletin shows, by the markers of its inputs.
  static const struct {
    const char* bulletin;  // both forms: .ANS and .TXT
    std::vector<const char*> markers;
    bool zeroByte;  // shows a field that holds a zero byte before "HIDDEN"
  } bulletins[] = {
      {"out/UPL", {"SD", "ED", "UN", "UF", "QD", "UG", "QZ"}, true},
      {"out/STA", {"SD", "ED"}, false},
      {"out/DL", {"ED", "DL", "TF"}, false},
      {"out/NET", {"ND", "NI", "NR", "NJ", "NP", "NT"}, true},
      {"out/LAST", {"UU", "UP"}, false},  // the name is cut before it
      {"out/NEW", {"UU", "UP"}, true},
  };
  for (const auto& b : bulletins) {
    for (const char* form : {".ANS", ".TXT"}) {
      const std::string name = std::string(b.bulletin) + form;
      // The new users are those of the month the user file was written in.
      if (!comparesAcrossRuns(name)) continue;
      const std::string shown = readFile(hostile.file(name));
      const std::string letters = readFile(ordinary.file(name));
      ASSERT_NE(shown, "<missing>") << name;
      EXPECT_EQ(controlCounts(shown), controlCounts(letters)) << name;
      EXPECT_EQ(letters.find("HIDDEN") != std::string::npos, b.zeroByte) << name;
      for (const char* marker : b.markers)
        EXPECT_NE(shown.find(std::string(" ") + marker), std::string::npos)
            << name << " " << marker;
      EXPECT_EQ(shown.find("HIDDEN"), std::string::npos) << name << ": text after a zero byte";
    }
  }
  // The operator's log shows the full names and places the same way.
  const std::string log = readFile(hostile.file("kesrecnt.log"));
  ASSERT_NE(log, "<missing>");
  EXPECT_EQ(controlCounts(log), controlCounts(readFile(ordinary.file("kesrecnt.log"))));
  for (const char* marker : {"UU", "UP"})
    EXPECT_NE(log.find(std::string(" ") + marker), std::string::npos) << "kesrecnt.log " << marker;
  EXPECT_EQ(log.find("HIDDEN"), std::string::npos) << "kesrecnt.log: text after a zero byte";
  // The dates of the user file keep their digits, their other bytes blank.
  const std::string last = readFile(hostile.file("out/LAST.TXT"));
  EXPECT_NE(last.find(" 21 "), std::string::npos) << "last call shown with blanks";
}

}  // namespace
}  // namespace kestrel::hardening
