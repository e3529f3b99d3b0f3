// kessetup run as a system operator runs it: on a pseudo-terminal with
// keys typed, with answers through a pipe, and its file read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "board/config.h"
#include "console/screen_model.h"
#include "kessetup/setup_form.h"
#include "testing/child_process.h"
#include "testing/pty_runner.h"
#include "testing/terminal_replay.h"
#include "testing/test_support.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

using testing::namesIn;
using testing::programPath;
using testing::readFile;
using testing::runOnTerminal;
using testing::TempDir;

// Enter reaches a program on a terminal as a carriage return. The backspace key below sends DEL
// (0x7f), not the 0x08 of Ctrl-H.
const std::string kEnter = "\r";
const std::string kBackspace = "\x7f";
// An arrow key arrives as three bytes, starting with ESC. In the form Left deletes the character
// before the cursor as backspace does, and Up does nothing; the typed-answers test below depends
// on both.
const std::string kLeft = "\x1b[D";
const std::string kUp = "\x1b[A";

std::string enters(int count) { return std::string(static_cast<size_t>(count), '\r'); }

// CR LF ends the last line too, so a comparison with this string also catches a missing final line
// end or anything written after it.
std::string fileOf(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Index i holds configuration line i + 1. Tests take this list and overwrite just the entries they
// answer, so the untouched ones check that an empty answer took its default.
std::vector<std::string> defaults() {
  std::vector<std::string> lines;
  for (const SetupField& field : setupFields()) lines.emplace_back(field.fallback);
  return lines;
}

// The window's rows as kessetup shows them (screen columns 5 to 73).
std::string windowText(const ScreenModel& screen, int windowRow) {
  // Window rows count from 1, so row 1 is screen row kFormTop. Columns 5 to 73 make the width: 73
  // - 5 + 1 = 69.
  return screen.textAt(kFormLeft, kFormTop + windowRow - 1, 69);
}

// The rule is converted to CP437 because expectTitle uses size() as a width in columns. In UTF-8
// each dash takes three bytes, and the third title would seem three times as wide.
const std::string kTitle[] = {"Orv Software Presents!", "Configuration File Creator For KESTREL",
                              cp437("──────────────────────────────────────")};

void expectTitle(const ScreenModel& screen) {
  EXPECT_EQ(screen.textAt(29, 1, kTitle[0].size()), kTitle[0]);
  EXPECT_EQ(screen.textAt(21, 2, kTitle[1].size()), kTitle[1]);
  EXPECT_EQ(screen.textAt(21, 3, kTitle[2].size()), kTitle[2]);
  EXPECT_EQ(screen.cell(29, 1).foreground, kLightRed);
}

TEST(KessetupOnTerminal, EnterOnEveryFieldWritesTheDefaultsAndShowsTheSecondScreen) {
  // The locale may change the bytes sent to the terminal, but neither the file nor the replayed
  // screen may differ between the three.
  for (const char* locale : {"C.UTF-8", "C", "C.CP437"}) {
    TempDir dir;
    const auto run = runOnTerminal({programPath("kessetup"), "bbs.cfg"}, dir.path(), enters(16),
                                   {std::string("LC_ALL=") + locale});
    EXPECT_EQ(run.exitCode, 0) << locale;
    EXPECT_TRUE(run.modeRestored);
    EXPECT_EQ(run.unknownSequences, 0);
    EXPECT_EQ(readFile(dir.file("bbs.cfg")), fileOf(defaults())) << locale;
    expectTitle(run.screen);
    // The expected text ends in a blank, the 36th character, which shows that nothing follows the
    // file name.
    EXPECT_EQ(run.screen.textAt(11, 5, 36), "Creating Configuration File bbs.cfg ");
    // The second screen redraws the window from row 4 down, so rows 1 to 3 still hold the first
    // screen's lines at the end of the run.
    for (int row = 1; row <= 3; ++row) {
      EXPECT_EQ(windowText(run.screen, row), firstScreenLines()[row - 1]) << locale << row;
    }
    // The second screen's table starts at window row 4: row 4 is its element 0 and row 12 its
    // element 8.
    for (int row = 4; row <= 12; ++row) {
      EXPECT_EQ(windowText(run.screen, row), secondScreenLines()[row - 4]) << locale << row;
    }
    EXPECT_EQ(run.screen.cell(kFormRight, kFormBottom).background, kLightGrey);
    EXPECT_EQ(run.screen.cell(kFormLeft - 1, kFormTop).background, kBlack);
  }
}

// The names in dir, so that a temporary file left behind shows.
TEST(KessetupOnTerminal, CtrlCAndCtrlBackslashAbortTheFormAndRestoreTheTerminal) {
  for (const std::string abortKey : {"\x03", "\x1c"}) {
    const std::string label = abortKey == "\x03" ? "Ctrl-C" : "Ctrl-\\";
    TempDir dir;
    testing::writeFile(dir.file("bbs.cfg"), "old\r\n");
    // Three Enters accept fields 1 to 3 and "ab" goes into field 4. The 13 Enters after the key
    // would complete the 16 fields if the abort were ignored, so the run would then end with 0 and
    // a new file.
    const auto run = runOnTerminal({programPath("kessetup"), "bbs.cfg"}, dir.path(),
                                   enters(3) + "ab" + abortKey + "cd" + enters(13));
    EXPECT_EQ(run.signal, 0) << label;
    EXPECT_EQ(run.exitCode, 1) << label;
    EXPECT_TRUE(run.modeRestored) << label;
    EXPECT_EQ(readFile(dir.file("bbs.cfg")), "old\r\n") << label;
    // The old file alone: neither a temporary file nor a .bak copy may appear when nothing was
    // written.
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{"bbs.cfg"}) << label;
    expectTitle(run.screen);
    // The form stays as it was when the key came: the first screen, the
    // old file's BBS name as the first field's default, and what was typed
    // over the fourth field's default.
    std::vector<std::string> rows(firstScreenLines().begin(), firstScreenLines().end());
    // The field column counts from 1, hence the - 1. "old" and 19 blanks make 22 characters,
    // enough to cover the built-in default that the label line holds there.
    rows[3].replace(kFieldColumn - 1, 22, "old" + std::string(19, ' '));
    // Window row 7 holds the fourth field. Two characters are replaced, since typing leaves the
    // rest of the default on the screen.
    rows[6].replace(kFieldColumn - 1, 2, "ab");
    for (int row = 1; row <= 12; ++row) {
      EXPECT_EQ(windowText(run.screen, row), rows[static_cast<size_t>(row - 1)]) << label << row;
    }
  }
}

TEST(KessetupOnTerminal, EverySignalThatEndsItRestoresTheTerminalAndWritesNothing) {
  // The default action of each of these signals ends the process. SIGRTMIN can be a function call
  // in the C library, so the array is const and not constexpr.
  static const int signals[] = {SIGINT,  SIGQUIT, SIGTERM, SIGHUP,    SIGUSR1,
                                SIGUSR2, SIGALRM, SIGPROF, SIGVTALRM, SIGRTMIN};
  for (const int signal : signals) {
    TempDir dir;
    testing::writeFile(dir.file("bbs.cfg"), "old\r\n");
    // Ten Enters pass the eight fields of the first screen and two of the second, so the signal is
    // meant for a form with "half" in its eleventh field.
    const auto run = runOnTerminal({programPath("kessetup"), "bbs.cfg"}, dir.path(),
                                   enters(10) + "half", {}, signal);
    // After restoring the terminal the program must still die of the signal itself, so that its
    // parent sees the true cause and not an exit code.
    EXPECT_EQ(run.signal, signal) << strsignal(signal);
    EXPECT_TRUE(run.modeRestored) << strsignal(signal);
    EXPECT_EQ(readFile(dir.file("bbs.cfg")), "old\r\n") << strsignal(signal);
    std::vector<std::string> names = namesIn(dir);
    // SIGQUIT, for one, may leave a core dump in the working directory, depending on the system's
    // settings. It is no file of kessetup's, so it is taken out before the names are compared.
    std::erase(names, "core");
    EXPECT_EQ(names, std::vector<std::string>{"bbs.cfg"}) << strsignal(signal);
  }
}

TEST(KessetupOnTerminal, CtrlZAndOtherControlKeysAreIgnored) {
  TempDir dir;
  // The literal is split after \x1a because a hex escape takes in every hex digit that follows:
  // "\x1ab" would be one escape, not Ctrl-Z and a b.
  const auto run = runOnTerminal({programPath("kessetup"), "bbs.cfg"}, dir.path(),
                                 "a\x1a"
                                 "b\x01\x1f\tc" +
                                     enters(16));
  EXPECT_EQ(run.exitCode, 0);
  // A program that Ctrl-Z had stopped would wait until the runner gave up.
  EXPECT_FALSE(run.timedOut);
  std::vector<std::string> expected = defaults();
  expected[0] = "abc";
  EXPECT_EQ(readFile(dir.file("bbs.cfg")), fileOf(expected));
}

TEST(KessetupOnTerminal, TypedAnswersAreEditedCutAndWrittenAsTyped) {
  TempDir dir;
  const std::string longName = "Twenty-Five Characters Ok";             // 25
  const std::string longPath = "D:\\BBS\\A-PATH-OF-34-CHARACTERS.LOG";  // 34
  ASSERT_EQ(longName.size(), 25u);
  ASSERT_EQ(longPath.size(), 34u);
  std::string keys;
  keys += longName + "X" + kEnter;                               // line 1: 26th ignored
  keys += longPath + "Z" + kEnter;                               // line 2: 35th ignored
  // Traced: "ab", backspace leaves "a", "c" makes "ac", Left deletes the c, Up does nothing, "d"
  // makes "ad".
  keys += "ab" + kBackspace + "c" + kLeft + kUp + "d" + kEnter;  // line 3: "ad"
  keys += "   " + kEnter;                                        // line 4: blanks kept
  keys += "NONE" + kEnter;                                       // line 5
  keys += "x" + kBackspace + kBackspace + kEnter;                // line 6: empty again
  // Each escape sequence must be dropped whole. If ESC alone were dropped, "[15~" and "OP" would
  // land in the answer.
  keys +=
      "\x1b[15~"
      "\x1bOP"
      "none" +
      kEnter;                          // line 7: F5, F1 ignored
  // The terminal sends é as the two UTF-8 bytes C3 A9, and the file must hold the single CP437
  // byte 82.
  keys += "caf\xc3\xa9.txt" + kEnter;  // line 8: é typed
  keys += enters(7) + "last" + kEnter;
  const auto run = runOnTerminal({programPath("kessetup"), "bbs.cfg"}, dir.path(), keys);
  ASSERT_EQ(run.exitCode, 0);
  std::vector<std::string> expected = defaults();
  expected[0] = longName;
  expected[1] = longPath;
  expected[2] = "ad";
  expected[3] = "   ";
  expected[4] = "NONE";
  expected[6] = "none";
  expected[7] = "caf\x82.txt";
  expected[15] = "last";
  EXPECT_EQ(readFile(dir.file("bbs.cfg")), fileOf(expected));
  // The keys that found a field full (the 26th of the name, the 35th of
  // the path) sound the bell, and nothing else in the form does.
  EXPECT_EQ(run.screen.bells(), 2);
  // The default's tail that a shorter answer left stays on the screen.
  EXPECT_EQ(windowText(run.screen, 11).substr(kFieldColumn - 1, 26),
            "lastF\\DISPLAY\\BULLET5.BBS ");

  // The file is read back with the board's own configuration reader, so blanks, NONE and the CP437
  // byte must come through it unchanged too.
  const Result<Configuration> read =
      readConfigurationFile(dir.file("bbs.cfg"), kKestrelBbsNameLimit);
  ASSERT_TRUE(read.isOk());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(read->line[i], expected[i]) << i + 1;
}

TEST(KessetupOnTerminal, ArgumentCountsAndTheNameLimit) {
  // 146 + 4 = 150 characters, the longest name accepted; the next test uses 151.
  const std::string name150 = std::string(146, 'n') + ".cfg";
  static const struct {
    std::vector<std::string> arguments;
    std::string written;  // the file written after Enter on every field
    // For the 150-character name only 42 characters are expected: the 28 of "Creating
    // Configuration File " and those 42 fill columns 11 to 80, the end of the row.
    std::string message;  // row 5 from column 11
    int exitCode;
  } cases[] = {
      {{}, "KESTREL.CFG", "Configuration File Name Not Specified...Using KESTREL.CFG!", 0},
      {{"a.cfg", "b.cfg"},
       "KESTREL.CFG",
       "Configuration File Name Not Specified...Using KESTREL.CFG!",
       0},
      {{"one.cfg"}, "one.cfg", "Creating Configuration File one.cfg", 0},
      {{name150}, name150, "Creating Configuration File " + name150.substr(0, 42), 0},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::vector<std::string> argv{programPath("kessetup")};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    const auto run = runOnTerminal(argv, dir.path(), enters(16));
    const std::string label = c.arguments.empty() ? "none" : c.arguments[0].substr(0, 20);
    EXPECT_EQ(run.exitCode, c.exitCode) << label;
    EXPECT_EQ(run.screen.textAt(11, 5, c.message.size()), c.message) << label;
    EXPECT_EQ(readFile(dir.file(c.written)), fileOf(defaults())) << label;
    // readFile gives "<missing>" for a file that isn't there. With two arguments neither name may
    // be used, so a.cfg and b.cfg must not appear.
    for (const char* other : {"KESTREL.CFG", "a.cfg", "b.cfg"}) {
      if (c.written != other) {
        EXPECT_EQ(readFile(dir.file(other)), "<missing>") << label;
      }
    }
  }
}

TEST(KessetupOnTerminal, ANameOverTheLimitAbortsBeforeTheForm) {
  TempDir dir;
  const std::string name(151, 'n');
  // The Enters would complete a form if one came up, and the file would then exist.
  const auto run = runOnTerminal({programPath("kessetup"), name}, dir.path(), enters(16));
  EXPECT_EQ(run.exitCode, 1);
  const std::string message = "Configuration File Name To Long (>150)... Aborting!";
  EXPECT_EQ(run.screen.textAt(11, 6, message.size() + 1), message + " ");
  EXPECT_EQ(run.screen.bells(), 1);
  EXPECT_EQ(run.screen.cell(kFormLeft, kFormTop + 3).background, kBlack);  // no form
  EXPECT_EQ(readFile(dir.file(name)), "<missing>");
}

TEST(KessetupOnTerminal, TheConsoleIsPlainForADumbTerminalOrWhenForced) {
  static const struct {
    // KESTREL_CONSOLE decides over TERM, as the last case shows: a dumb terminal still gets the
    // terminal console when it is forced.
    std::vector<std::string> environment;
    bool terminal;
  } cases[] = {
      {{}, true},
      {{"TERM=dumb"}, false},
      {{"KESTREL_CONSOLE=plain"}, false},
      {{"TERM=dumb", "KESTREL_CONSOLE=terminal"}, true},
  };
  const std::string message = "Configuration File Name To Long (>150)... Aborting!";
  for (const auto& c : cases) {
    TempDir dir;
    // A name over the limit ends the run before the form, so no keys are needed and the output
    // stays short.
    const auto run = runOnTerminal({programPath("kessetup"), std::string(151, 'n')}, dir.path(), "",
                                   c.environment);
    const std::string label = c.environment.empty() ? "-" : c.environment[0];
    EXPECT_EQ(run.exitCode, 1) << label;
    // An ESC byte in the output tells the terminal console from the plain one, which also sends no
    // bell.
    EXPECT_EQ(run.output.find('\x1b') != std::string::npos, c.terminal) << label;
    EXPECT_EQ(run.output.find('\a') != std::string::npos, c.terminal) << label;
    if (!c.terminal) {
      // The terminal device turns the newline into CR LF. The same console writing to a pipe shows
      // a bare newline, as the pipe test below expects.
      EXPECT_NE(run.output.find(message + "\r\n"), std::string::npos) << label;
    }
  }
}

TEST(KessetupOnTerminal, AFileThatCannotBeCreatedEndsWithTheMessageInWhiteOnBlack) {
  TempDir dir;
  const auto run =
      runOnTerminal({programPath("kessetup"), "missing/bbs.cfg"}, dir.path(), enters(16));
  EXPECT_EQ(run.exitCode, 1);
  const std::string message = "Error Opening missing/bbs.cfg for Output...Aborting!";
  EXPECT_EQ(run.screen.textAt(11, 7, message.size()), message);
  EXPECT_EQ(run.screen.cell(11, 7).foreground, kWhite);
  EXPECT_EQ(run.screen.cell(11, 7).background, kBlack);
  EXPECT_EQ(run.screen.bells(), 1);
  EXPECT_TRUE(run.modeRestored);
}

TEST(KessetupThroughAPipe, EachLineIsOneAnswerCutToItsFieldAndTheRestAreDefaults) {
  const std::string input =
      std::string(30, 'B') + "\nNONE\r\n   \n\n\n\n\n\n" + std::string(40, 'P') + "\nlast";
  static const std::vector<std::string> consoles[] = {
      {}, {"KESTREL_CONSOLE=terminal", "LC_ALL=C.CP437"}};
  for (const auto& environment : consoles) {
    TempDir dir;
    const auto run =
        testing::runProgram({programPath("kessetup"), "p.cfg"}, dir.path(), input, environment);
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> expected = defaults();
    expected[0] = std::string(25, 'B');
    expected[1] = "NONE";
    expected[2] = "   ";
    expected[8] = std::string(34, 'P');
    expected[9] = "last";
    EXPECT_EQ(readFile(dir.file("p.cfg")), fileOf(expected));
    if (environment.empty()) {
      EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
      EXPECT_NE(run.output.find("Creating Configuration File p.cfg\n"), std::string::npos);
    } else {
      // The terminal console shows each answer in its field.
      const ScreenModel screen = testing::replayTerminal(run.output, false);
      // Both constants count from 1, so one is taken off to get the field's first screen column.
      const int column = kFormLeft + kFieldColumn - 1;
      EXPECT_EQ(screen.textAt(column, kFormTop + 3, 36), std::string(34, 'P') + " \xBA");
      EXPECT_EQ(screen.textAt(column, kFormTop + 4, 8), "lastF\\DI");
      // The last answer cut is named above the form.
      const std::string note = "kessetup: line 9 cut to 34 characters: \"" + std::string(34, 'P');
      // This output holds standard error as well, so the note shows in the replayed screen.
      EXPECT_EQ(screen.textAt(1, 6, note.size()), note);
    }
  }
}

// Nobody sees a field fill up when the answers come through a pipe: each
// answer cut is named on standard error with its line, and only there.
TEST(KessetupThroughAPipe, AnAnswerCutToItsFieldIsNamedOnStandardError) {
  TempDir dir;
  const std::string path = "/srv/dos/drive_c/sf/display/bulletins/BULLET1.CLR";
  const auto run = testing::runChild({.argv = {programPath("kessetup"), "p.cfg"},
                                      .directory = dir.path(),
                                      .input = std::string(30, 'B') + "\nNONE\n" + path + "\n",
                                      .separateError = true});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.error, "kessetup: line 1 cut to 25 characters: \"" + std::string(25, 'B') +
                           "\"\nkessetup: line 3 cut to 34 characters: \"" + path.substr(0, 34) +
                           "\"\n");
  EXPECT_EQ(run.output.find("cut to"), std::string::npos) << run.output;
  std::vector<std::string> expected = defaults();
  expected[0] = std::string(25, 'B');
  expected[1] = "NONE";
  // The cut counts characters and takes no heed of path parts: what is left ends in
  // "/display/bullet".
  expected[2] = path.substr(0, 34);
  EXPECT_EQ(readFile(dir.file("p.cfg")), fileOf(expected));
}

// A board's configuration edited through a pipe: the one answer given
// changes its line, every other line stays the board's, and each run's
// configuration of before is kept.
TEST(KessetupThroughAPipe, OneAnswerChangesOneLineOfTheBoard) {
  TempDir dir;
  const std::string board = readFile(std::string(KESTREL_SOURCE_DIR) + "/examples/KESTREL.CFG");
  testing::writeFile(dir.file("KESTREL.CFG"), board);
  std::vector<std::string> lines;
  // The split relies on each line of the example, the last included, ending in CR LF; end + 2
  // steps over that pair.
  for (size_t start = 0; start < board.size();) {
    const size_t end = board.find("\r\n", start);
    lines.push_back(board.substr(start, end - start));
    start = end + 2;
  }
  ASSERT_EQ(lines.size(), 16u);
  for (const char* name : {"Second BBS", "Third BBS"}) {
    // Input ends after one line, so the other 15 answers are empty and take the values of the file
    // as it stands.
    const auto run = testing::runProgram({programPath("kessetup"), "KESTREL.CFG"}, dir.path(),
                                         std::string(name) + "\n");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The change stays in lines, so the second round is compared with the result of the first.
    lines[0] = name;
    EXPECT_EQ(readFile(dir.file("KESTREL.CFG")), fileOf(lines)) << name;
  }
  // Two runs move the copies twice: the original went to .bak in the first and on to .bak.1 in the
  // second.
  EXPECT_EQ(readFile(dir.file("KESTREL.CFG.bak.1")), board);
  // The newest copy is the file as the first run left it, so the name goes back from "Third BBS".
  lines[0] = "Second BBS";
  EXPECT_EQ(readFile(dir.file("KESTREL.CFG.bak")), fileOf(lines));
}

TEST(KessetupThroughAPipe, ControlBytesAreDroppedAsTheTerminalDropsThem) {
  static const struct {
    // The case with a NUL gives its length, 14, because a plain literal would end at the NUL. DEL
    // and 0x08 each delete one character, so "abc" followed by both and X leaves "aX".
    std::string line;
    std::string answer;
  } cases[] = {
      {"CUT\x1aSHORT", "CUTSHORT"},  // Ctrl-Z would end the file for every reader
      {std::string("nul\0and\x01\x1f\ttabs", 14), "nulandtabs"},
      {"\x03\x1cno abort", "no abort"},
      {"a\rb", "ab"},
      {"\x1b[31mred\x1b[0m", "red"},
      {"abc\x7f\x08X", "aX"},
      {"left\x1b[DZ", "lefZ"},
      {"DEL\x7f", "DE"},
      {"high \x82\xff bytes", "high \x82\xff bytes"},
  };
  std::string input;
  // Case i becomes configuration line i + 1, so a byte that wrongly ended a line would shift every
  // later answer and show.
  for (const auto& c : cases) input += c.line + "\n";
  static const std::vector<std::string> consoles[] = {{}, {"KESTREL_CONSOLE=terminal", "LC_ALL=C"}};
  for (const auto& environment : consoles) {
    TempDir dir;
    const auto run =
        testing::runProgram({programPath("kessetup"), "p.cfg"}, dir.path(), input, environment);
    EXPECT_EQ(run.exitCode, 0);
    std::vector<std::string> expected = defaults();
    for (size_t i = 0; i < std::size(cases); ++i) expected[i] = cases[i].answer;
    // The label is 0 for the plain console and 2 for the forced terminal one.
    EXPECT_EQ(readFile(dir.file("p.cfg")), fileOf(expected)) << environment.size();
  }
}

TEST(KessetupOnTerminal, KestrelRunsOnTheFileThatKessetupWrote) {
  TempDir dir;
  for (const char* input : {"CALLERS.LOG", "CNACT.LOG", "SFUSERS.DAT"}) {
    testing::writeFile(dir.file(input),
                       readFile(std::string(KESTREL_SOURCE_DIR) + "/examples/" + input));
  }
  const std::vector<std::string> answers = {
      "Typed Board BBS", "CALLERS.LOG", "UP.ANS",  "UP.TXT", "NEW.ANS",   "NEW.TXT",
      "ST.ANS",          "ST.TXT",      "NONE",    "DL.TXT", "CNACT.LOG", "NM.ANS",
      "NM.TXT",          "SFUSERS.DAT", "L10.ANS", "L10.TXT"};
  std::string keys;
  for (const auto& answer : answers) keys += answer + kEnter;
  const auto setup = runOnTerminal({programPath("kessetup"), "board.cfg"}, dir.path(), keys);
  ASSERT_EQ(setup.exitCode, 0);
  // Checked with ASSERT, since a run of kestrel on a wrong file would say nothing about the two
  // programs together.
  ASSERT_EQ(readFile(dir.file("board.cfg")), fileOf(answers));

  // The names in the file are relative, so kestrel must run in the directory that holds the
  // inputs.
  const auto run = testing::runProgram({programPath("kestrel"), "board.cfg", "S"}, dir.path());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  for (const char* written : {"UP.ANS", "UP.TXT", "ST.ANS", "ST.TXT", "DL.TXT", "NM.ANS", "NM.TXT",
                              "L10.ANS", "L10.TXT"}) {
    EXPECT_NE(readFile(dir.file(written)), "<missing>") << written;
  }
  // The board name typed into the form must reach a file that kestrel writes.
  EXPECT_NE(readFile(dir.file("ST.TXT")).find("Typed Board BBS"), std::string::npos);
  EXPECT_EQ(readFile(dir.file("NONE")), "<missing>");
  EXPECT_EQ(readFile(dir.file("DL.ANS")), "<missing>");
}

}  // namespace
}  // namespace kestrel
