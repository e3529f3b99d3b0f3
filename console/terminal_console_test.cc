// The terminal console's drawing and keys, the replay that reads its
// output back, and the pseudo-terminal runner.
#include "console/terminal_console.h"

#include <gtest/gtest.h>

#include <csignal>

#include "testing/pty_runner.h"
#include "testing/terminal_replay.h"
#include "testing/test_support.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

using testing::replayTerminal;
using testing::TerminalReplay;

// A terminal console drawing into a string, with scripted keys and a
// clock that the test moves.
struct Terminal {
  // The functions handed to the console capture this, so a Terminal must stay where it was built.
  explicit Terminal(std::string keys = "", bool utf8 = true) : keys_(std::move(keys)) {
    TerminalIo io;
    io.output = [this](std::string_view bytes) {
      output += bytes;
      ++draws;
    };
    io.nextByte = [this]() -> int {
      // Replays all the output so far for each byte asked for, so a Left arrow adds three entries,
      // and a read past the end of the script adds one too.
      screenAtKey.push_back(replayTerminal(output, utf8_));
      if (next_ >= keys_.size()) return -1;
      return static_cast<unsigned char>(keys_[next_++]);
    };
    io.clock = [this] { return time; };
    io.utf8 = utf8;
    utf8_ = utf8;
    console = std::make_unique<TerminalConsole>(std::move(io));
  }

  std::string output;
  int draws = 0;
  // The console's last progress draw starts at 0, so with the clock at 1000 the first figure is
  // already past the 50 ms interval and is drawn at once.
  std::int64_t time = 1000;
  std::vector<ScreenModel> screenAtKey;  // the terminal's screen as each key was read
  // Declared after output and draws so that it is destroyed before them: its destructor draws once
  // more and may call the output function, which changes both.
  std::unique_ptr<TerminalConsole> console;

 private:
  std::string keys_;
  size_t next_ = 0;
  bool utf8_ = true;
};

void expectSameScreen(const ScreenModel& replayed, const ScreenModel& model) {
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(replayed.rowText(row), model.rowText(row)) << "row " << row;
    for (int column = 1; column <= kScreenColumns; ++column) {
      // Compares colours as well as glyphs. ASSERT leaves this function at the first differing
      // cell, so one wrong colour does not give up to 2000 failures, but the cursor and bell
      // checks below are then skipped.
      ASSERT_EQ(replayed.cell(column, row), model.cell(column, row))
          << "column " << column << " row " << row;
    }
  }
  EXPECT_EQ(replayed.cursorColumn(), model.cursorColumn());
  EXPECT_EQ(replayed.cursorRow(), model.cursorRow());
  EXPECT_EQ(replayed.bells(), model.bells());
}

// Every colour pair, box glyphs, a window, clears and bells.
void drawSampleScreen(Console& console) {
  console.clearScreen();
  for (int colour = 0; colour < 16; ++colour) {
    console.setTextColour(colour);
    // 15 - colour never equals colour, so each label has a background different from its text,
    // such as 0 on 15 or 7 on 8.
    console.setBackground(15 - colour);
    writeAt(console, 1 + colour * 5, 1, "C" + std::to_string(colour));
  }
  console.setTextColour(kLightRed);
  console.setBackground(kBlack);
  writeAt(console, 21, 3, cp437("╓──────╖ ║ ╙╜ ░▒▓ äé£"));
  console.setWindow(5, 10, 75, 21);
  console.setTextColour(kBlack);
  console.setBackground(kLightGrey);
  console.fillWindow();
  // Window-relative: with the window's corner at column 5, row 10, this lands at screen column 38,
  // row 13.
  writeAt(console, 34, 4, "C:\\SF\\WORK\\CALLERS.LOG");
  // Back to the full window, so the positions below are screen positions again.
  console.setWindow(1, 1, 80, 25);
  // Both bells are counted but take no column, so the E stands in column 1.
  writeAt(console, 1, 7, "\aError\a");
  // Fills columns 75 to 79 and leaves the cursor in column 80. One more glyph would wrap on the
  // bottom row and scroll the whole sample up.
  writeAt(console, 75, 25, "edge!");
  writeAt(console, 1, 24, "to be cut");
  console.moveTo(6, 24);
  console.clearToEndOfRow();
  console.moveTo(40, 20);
}

TEST(TerminalConsole, ReplayedOutputEqualsTheModel) {
  for (bool utf8 : {true, false}) {
    Terminal terminal("", utf8);
    drawSampleScreen(*terminal.console);
    // The sample ends with a moveTo, which changes only the model. Without this flush the
    // terminal's cursor would still stand where the last draw put it and the cursor check would
    // fail.
    terminal.console->flush();
    TerminalReplay replay(utf8);
    replay.feed(terminal.output);
    EXPECT_EQ(replay.unknownSequences(), 0) << utf8;
    expectSameScreen(replay.screen(), terminal.console->screen());
    EXPECT_EQ(replay.screen().textAt(21, 3, 8), cp437("╓──────╖")) << utf8;
  }
}

TEST(TerminalConsole, DrawsUtf8OrRawBytesAsTheLocaleSays) {
  Terminal utf8("", true);
  writeAt(*utf8.console, 1, 1, cp437("═║") + "\x01");
  EXPECT_NE(utf8.output.find("═║☺"), std::string::npos);
  // The smiley drawn for the control byte is read back as 0x01, so the replay undoes the glyph
  // translation.
  EXPECT_EQ(replayTerminal(utf8.output).textAt(1, 1, 3), cp437("═║") + "\x01");
  Terminal raw("", false);
  writeAt(*raw.console, 1, 1, cp437("═║"));
  EXPECT_NE(raw.output.find("\xCD\xBA"), std::string::npos);
}

TEST(TerminalConsole, DrawsOnlyWhatChangedInOneWritePerOperation) {
  Terminal terminal;
  terminal.console->clearScreen();
  writeAt(*terminal.console, 10, 5, "Hello");
  const size_t before = terminal.output.size();
  const int drawsBefore = terminal.draws;
  writeAt(*terminal.console, 12, 5, "l");  // the same glyph in the same colours
  EXPECT_EQ(terminal.draws, drawsBefore + 1);
  // The l in column 12 is already shown, so no cell is sent. The cursor still moves from column 15
  // to 13, and that alone makes a draw.
  EXPECT_EQ(terminal.output.substr(before), "\x1b[0m\x1b[5;13H");
  const size_t beforeX = terminal.output.size();
  writeAt(*terminal.console, 12, 5, "X");
  // The cursor ends where it already was, but a changed cell is enough for a draw. The colours are
  // sent again because the previous draw ended with a reset.
  EXPECT_EQ(terminal.output.substr(beforeX), "\x1b[5;12H\x1b[0;37;40mX\x1b[0m\x1b[5;13H");
}

// What the screen holds is drawn before a program's own bytes, which
// pass unchanged to their stream.
TEST(TerminalConsole, DrawsThePendingScreenBeforeStreamBytes) {
  Terminal terminal;
  for (const char* figure : {"1", "2"}) {  // the second within the interval: not drawn yet
    terminal.console->moveTo(1, 2);
    terminal.console->writeProgress(figure);
  }
  terminal.console->writeStream("\xff\n", PlainStream::kOutput);
  ASSERT_TRUE(terminal.output.ends_with("\xff\n"));
  // Drops the program's own two bytes, which the replay would otherwise take as part of the
  // screen.
  const std::string screen = terminal.output.substr(0, terminal.output.size() - 2);
  EXPECT_EQ(replayTerminal(screen, true).textAt(1, 2, 1), "2");
  EXPECT_TRUE(terminal.console->outputIsTerminal());
}

TEST(TerminalConsole, AStartedProgramWritesOnTheScreenThatItsParentLeft) {
  Terminal parent;
  drawSampleScreen(*parent.console);
  parent.console->flush();
  Terminal child;  // a program that clears only its own rows
  child.console->setTextColour(kYellow);
  // The parent left CALLERS.LOG on a grey background in this row. The child's model is blank from
  // the start, so the old text goes only because cells that were set are drawn even when they are
  // blank.
  clearRow(*child.console, 13);
  writeAt(*child.console, 5, 13, "Checking User ");
  child.console->flush();
  EXPECT_EQ(child.output.find("\x1b[2J"), std::string::npos);
  const ScreenModel screen = replayTerminal(parent.output + child.output);
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row == 13) continue;
    EXPECT_EQ(screen.rowText(row), parent.console->screen().rowText(row)) << row;
  }
  EXPECT_EQ(screen.rowText(13), child.console->screen().rowText(13));
  EXPECT_EQ(screen.cell(5, 13).foreground, kYellow);
}

// The clock moves 1 ms per figure from 1000, so figures 1, 51, 101 and so on up to 451 are drawn,
// ten in all. Figure 500 comes 49 ms after the last draw and stays in the model until the flush.
TEST(TerminalConsole, ProgressIsDrawnAtMostTwentyTimesASecondAndAlwaysAtTheEnd) {
  Terminal terminal;
  terminal.console->clearScreen();
  const int drawsBefore = terminal.draws;
  for (int caller = 1; caller <= 500; ++caller) {
    terminal.console->moveTo(23, 13);
    terminal.console->writeProgress(std::to_string(caller));
    terminal.time += 1;
  }
  // 500 ms of figures: one draw per 50 ms.
  EXPECT_LE(terminal.draws - drawsBefore, 11);
  EXPECT_EQ(replayTerminal(terminal.output).textAt(23, 13, 3), "451");
  terminal.console->flush();
  EXPECT_EQ(replayTerminal(terminal.output).textAt(23, 13, 3), "500");
}

TEST(TerminalConsole, LineInputEchoesThroughTheModelWithTheCursorInTheField) {
  // The literal is split after \x7f because the c would otherwise be read as another hex digit.
  // Backspace removes b, Left arrow removes c, the Up arrow is ignored, the two bytes of é become
  // 0x82, and z is refused because four characters fill the field.
  Terminal terminal(
      "ab\x7f"
      "c\x1b[D\x1b[Axy\xc3\xa9z\r");
  terminal.console->clearScreen();
  terminal.console->moveTo(38, 13);
  EXPECT_EQ(terminal.console->readLine(4), "axy\x82");
  ASSERT_FALSE(terminal.screenAtKey.empty());
  // The console draws before it waits for a key, so the cursor is already in the field at the
  // first read.
  EXPECT_EQ(terminal.screenAtKey.front().cursorColumn(), 38);
  EXPECT_EQ(terminal.screenAtKey.front().cursorRow(), 13);
  const ScreenModel screen = replayTerminal(terminal.output);
  // The blank fifth column shows that the refused z was not echoed.
  EXPECT_EQ(screen.textAt(38, 13, 5), "axy\x82 ");
  expectSameScreen(screen, terminal.console->screen());
}

TEST(LineInput, AnEscapeThatNothingFollowsInTimeIsIgnored) {
  // The timeout mark ends the unfinished sequence and is used up with it, so the z and the q after
  // it arrive as ordinary characters.
  const int bytes[] = {0x1B, kNoByteInTime, 'z', 0x1B, '[', '1', kNoByteInTime, 'q'};
  size_t next = 0;
  auto nextByte = [&]() -> int { return next < std::size(bytes) ? bytes[next++] : -1; };
  EXPECT_EQ(decodeKey(nextByte).kind, Key::kIgnored);
  EXPECT_EQ(decodeKey(nextByte).character, 'z');
  EXPECT_EQ(decodeKey(nextByte).kind, Key::kIgnored);
  EXPECT_EQ(decodeKey(nextByte).character, 'q');
}

TEST(TerminalConsole, CtrlCOrCtrlBackslashEndsTheInputForGood) {
  for (const char* abortKey : {"\x03", "\x1c"}) {
    Terminal terminal(std::string("ab") + abortKey + "cd\rnext\r");
    terminal.console->clearScreen();
    EXPECT_FALSE(terminal.console->inputAborted());
    // What was typed before the abort key is still returned; only later calls give an empty
    // answer.
    EXPECT_EQ(terminal.console->readLine(10), "ab");
    EXPECT_TRUE(terminal.console->inputAborted());
    const size_t keysRead = terminal.screenAtKey.size();
    EXPECT_EQ(terminal.console->readLine(10), "");
    EXPECT_EQ(terminal.screenAtKey.size(), keysRead) << "no key is read after the abort";
  }
}

// Editing bytes act in order. With room for four, "fulls" and a Backspace gives "ful" and counts
// as cut, because the s was refused before the Backspace took the second l. "full", Backspace and
// "!" fits and is not cut. Unlike typed keys, 0x03 and 0x1C are simply dropped here.
TEST(LineInput, AnAnswerFromALineTakesItsBytesAsKeys) {
  static const struct {
    // A std::string, so that a line can hold a zero byte; that case gives its length of 9
    // explicitly.
    std::string line;
    size_t maxLength;
    std::string answer;
    bool cut = false;  // a character came while the field was full
  } cases[] = {
      {"plain", 34, "plain"},
      {"cut to the field", 6, "cut to", true},
      {"exact", 5, "exact"},
      {"fulls\x7f", 4, "ful", true},
      {"a\x1a"
       "b",
       34, "ab"},
      {std::string("\0\x01\x1f\t\x03\x1c\r\nx", 9), 34, "x"},
      {"\x1b[1;31mx\x1bOPy", 34, "xy"},
      {"ab\x7f\x08"
       "c",
       34, "c"},
      {"ab\x1b[Dc", 34, "ac"},
      {"\x7f\x7fz", 34, "z"},
      {"full\x7f!", 4, "ful!"},
      {"\xc9\xcd\xbb", 34, "\xc9\xcd\xbb"},
      {"trailing ESC \x1b", 34, "trailing ESC "},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected value, so a call that never sets the flag fails in
    // either case.
    bool cut = !c.cut;
    EXPECT_EQ(answerFromLine(c.line, c.maxLength, &cut), c.answer) << c.line;
    EXPECT_EQ(cut, c.cut) << c.line;
  }
}

TEST(TerminalConsole, AnswersFromLinesAreCutShownAndEmptyAtTheEnd) {
  std::vector<std::string> lines = {"a long answer", "NONE"};
  size_t next = 0;
  // nextByte is left empty, which makes readLine take whole lines instead of keys.
  TerminalIo io;
  std::string output;
  io.output = [&](std::string_view bytes) { output += bytes; };
  io.nextLine = [&](std::string& line) {
    if (next >= lines.size()) return false;
    line = lines[next++];
    return true;
  };
  TerminalConsole console(io);
  console.moveTo(10, 2);
  EXPECT_EQ(console.readLine(6), "a long");
  EXPECT_TRUE(console.lastAnswerCut());
  console.moveTo(10, 3);
  EXPECT_EQ(console.readLine(34), "NONE");
  EXPECT_FALSE(console.lastAnswerCut());
  EXPECT_EQ(console.readLine(34), "");
  // The end of input is remembered, so asking again gives another empty answer without calling
  // nextLine.
  EXPECT_EQ(console.readLine(34), "");
  // Columns 10 to 15 hold the answer; the blank in column 16 shows that the part cut off was not
  // echoed.
  EXPECT_EQ(replayTerminal(output).textAt(10, 2, 7), "a long ");
}

TEST(TerminalReplay, UnderstandsCursorClearsColoursAndCountsTheRest) {
  TerminalReplay replay;
  // Writes a, b and c in columns 3 to 5 of row 2, then goes back to column 2 and clears to the end
  // of the row, so all three are gone.
  replay.feed("\x1b[2;3Hab\x1b[1;91;104mc\x1b[0m\x1b[2;2H\x1b[K\a\x1b[5Z");
  replay.feed("\x1b[3;");  // a sequence split between two reads
  replay.feed("80H12");
  const ScreenModel& s = replay.screen();
  EXPECT_EQ(s.textAt(1, 2, 5), "     ");
  EXPECT_EQ(s.textAt(80, 3, 1), "1");
  // The 1 fills column 80 of row 3, so the 2 wraps to the start of row 4.
  EXPECT_EQ(s.textAt(1, 4, 1), "2");
  EXPECT_EQ(s.bells(), 1);
  EXPECT_EQ(replay.unknownSequences(), 2);  // bold (1) and ESC [ 5 Z
  replay.feed("\x1b[4;1H\x1b[91;104mX");
  EXPECT_EQ(replay.screen().cell(1, 4).foreground, kLightRed);
  EXPECT_EQ(replay.screen().cell(1, 4).background, kLightBlue);
}

TEST(TerminalRun, TypesKeysOnlyInRawModeAndReplaysTheScreen) {
  testing::TempDir dir;
  // The script draws at row 3, column 5, where the three octal bytes are the UTF-8 form of the
  // double line glyph, 0xCD in code page 437. It runs in the temporary directory, so the relative
  // name typed is created there.
  const auto run =
      testing::runOnTerminal({"/bin/sh", "-c",
                              "printf '\\033[2J\\033[3;5H\\342\\225\\220x'; stty raw -echo; "
                              "head -c 4 > typed; stty sane; exit 3"},
                             dir.path(), "ab\x1b[Dc");
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_FALSE(run.timedOut);
  EXPECT_TRUE(run.modeRestored);
  EXPECT_EQ(run.screen.textAt(5, 3, 2),
            "\xCD"
            "x");
  // Six bytes are typed but head takes only four, so the file ends in the middle of the arrow
  // sequence.
  EXPECT_EQ(testing::readFile(dir.file("typed")), "ab\x1b[");
  // An escape sequence or a UTF-8 character stays together as one key, whatever its number of
  // bytes.
  EXPECT_EQ(testing::splitKeys("a\x1b[Dé\x1bOD\x1b[15~"),
            (std::vector<std::string>{"a", "\x1b[D", "é", "\x1bOD", "\x1b[15~"}));
}

TEST(TerminalRun, ReportsTheSignalAndALeftRawMode) {
  testing::TempDir dir;
  // The shell kills itself after switching to raw mode and never switches back, so the run reports
  // the signal, no exit code and a mode that was not restored.
  const auto run = testing::runOnTerminal(
      {"/bin/sh", "-c", "stty raw -echo; kill -TERM $$; sleep 5"}, dir.path());
  EXPECT_EQ(run.signal, SIGTERM);
  EXPECT_EQ(run.exitCode, -1);
  EXPECT_FALSE(run.modeRestored);
}

}  // namespace
}  // namespace kestrel
