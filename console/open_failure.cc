#include "console/open_failure.h"

#include <string>

namespace kestrel {
namespace {

std::string_view directionWord(Direction direction) {
  return direction == Direction::kInput ? "Input" : "Output";
}

// The column at which a row-7 message of width visible characters
// starts. The unsigned subtraction wraps for a very long path; such a
// column is off the screen, and an off-screen column means column 1.
int centredColumn(size_t width) {
  const unsigned column = 40u - static_cast<unsigned>(width) / 2u;
  if (column < 1u || column > static_cast<unsigned>(kScreenColumns)) return 1;
  return static_cast<int>(column);
}

}  // namespace

void showStopMessage(Console& console, std::string_view text) {
  clearRow(console, 7);
  console.moveTo(centredColumn(text.size()), 7);
  console.write("\a" + std::string(text) + "\a");
}

int openFailureColumn(std::string_view path, Direction direction) {
  // "Error Opening ", " file for " and " ...... Aborting!": 41 characters.
  return centredColumn(path.size() + directionWord(direction).size() + 41);
}

void showOpenFailure(Console& console, std::string_view path, Direction direction) {
  std::string text = "Error Opening ";
  text += path;
  text += " file for ";
  text += directionWord(direction);
  text += " ...... Aborting!";
  showStopMessage(console, text);
}

void showWriteFailure(Console& console, std::string_view path) {
  std::string text = "Error Writing ";
  text += path;
  text += " file for Output ...... Incomplete!";
  showStopMessage(console, text);
}

std::string readFailureText(std::string_view path) {
  std::string text = "Error Reading ";
  text += path;
  text += " file for Input ...... Aborting!";
  return text;
}

void showReadFailure(Console& console, std::string_view path) {
  showStopMessage(console, readFailureText(path));
}

void showFailureReason(Console& console, std::string_view reason) {
  if (reason.empty()) return;
  clearRow(console, 8);
  const size_t half = reason.size() / 2;
  console.moveTo(half >= 40 ? 1 : static_cast<int>(40 - half), 8);
  console.write(reason);
}

}  // namespace kestrel
