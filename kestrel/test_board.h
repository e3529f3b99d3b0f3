// A board for kestrel's tests: a scratch directory with a configuration
// whose lines are NONE unless a test sets them, and a way to run kestrel
// on it in this process with a screen that the test reads back.
#ifndef KESTREL_KESTREL_TEST_BOARD_H_
#define KESTREL_KESTREL_TEST_BOARD_H_

#include <array>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "console/screen_model.h"
#include "kestrel/kestrel.h"
#include "testing/test_support.h"

namespace kestrel::testing {

class TestBoard {
 public:
  TestBoard() {
    lines_.fill("NONE");
    lines_[0] = "Harbour Light BBS";
  }

  // Sets configuration line n (from 1) to the path of name in the board.
  void setFile(int n, const std::string& name) { set(n, dir_.file(name)); }
  void set(int n, const std::string& value) { lines_[static_cast<size_t>(n - 1)] = value; }
  const std::string& line(int n) const { return lines_[static_cast<size_t>(n - 1)]; }

  std::string configuration() const {
    std::string text;
    for (const std::string& value : lines_) text += value + "\r\n";
    return text;
  }
  std::string configurationPath() const { return dir_.file("KESTREL.CFG"); }
  void write(const std::string& name, const std::string& bytes) const {
    writeFile(dir_.file(name), bytes);
  }
  std::string read(const std::string& name) const { return readFile(dir_.file(name)); }
  std::string readLine(int n) const { return readFile(line(n)); }

  // Runs kestrel with the configuration and the option, in the board's
  // directory: the files a run keeps there (its lock, the tally) are the
  // board's own, whatever else runs beside the test.
  int run(const std::string& option = "S") {
    writeFile(configurationPath(), configuration());
    return runWith({"kestrel", configurationPath(), option});
  }
  // arguments: the command line, the program's name first.
  int runWith(const std::vector<std::string>& arguments) {
    console_ = std::make_unique<ScreenConsole>();
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    const int code =
        runKestrel(Arguments(std::next(arguments.begin()), arguments.end()), *console_);
    std::filesystem::current_path(saved);
    return code;
  }

  // Rows first to last of the screen as one text, blanks at its end
  // left out: a message that wrapped onto the next row reads whole.
  std::string shownOnRows(int first, int last) const {
    std::string text;
    for (int row = first; row <= last; ++row) text += screen().rowText(row);
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
  const ScreenModel& screen() const { return console_->screen(); }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  std::array<std::string, 16> lines_;
  std::unique_ptr<ScreenConsole> console_ = std::make_unique<ScreenConsole>();
};

}  // namespace kestrel::testing

#endif
