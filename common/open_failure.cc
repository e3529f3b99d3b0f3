#include "common/open_failure.h"

#include <string>

namespace kestrel {
namespace {

std::string_view directionWord(Direction direction) {
  return direction == Direction::kInput ? "Input" : "Output";
}

}  // namespace

int openFailureColumn(std::string_view path, Direction direction) {
  // The unsigned subtraction wraps for a very long path; such a column is
  // off the screen, and an off-screen column means column 1.
  const unsigned width = static_cast<unsigned>(path.size() + directionWord(direction).size() + 41);
  const unsigned column = 40u - width / 2u;
  if (column < 1u || column > static_cast<unsigned>(kScreenColumns)) return 1;
  return static_cast<int>(column);
}

void showOpenFailure(Console& console, std::string_view path, Direction direction) {
  clearRow(console, 7);
  console.moveTo(openFailureColumn(path, direction), 7);
  std::string message = "\aError Opening ";
  message += path;
  message += " file for ";
  message += directionWord(direction);
  message += " ...... Aborting!\a";
  console.write(message);
}

void showWriteFailure(Console& console, std::string_view path) {
  std::string message = "\aError Writing ";
  message += path;
  message += " file for Output ...... Incomplete!\a";
  clearRow(console, 7);
  // The same centring rule as the open failure: 49 fixed visible characters.
  const unsigned width = static_cast<unsigned>(path.size() + 49);
  const unsigned column = 40u - width / 2u;
  console.moveTo(column < 1u || column > 80u ? 1 : static_cast<int>(column), 7);
  console.write(message);
}

}  // namespace kestrel
