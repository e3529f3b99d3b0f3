// The 16-line configuration file that kestrel, kesrecnt and kesfresh read.
#ifndef KESTREL_BOARD_CONFIG_H_
#define KESTREL_BOARD_CONFIG_H_

#include <array>
#include <string>
#include <string_view>

#include "board/config_line.h"
#include "platform/result.h"

namespace kestrel {

// Characters kept of a configuration line; kestrel keeps fewer of line 1.
constexpr size_t kConfigurationValueLimit = 255;
constexpr size_t kKestrelBbsNameLimit = 30;
// The most that a field of kessetup's form holds: the BBS name, and every
// path. A longer answer is cut to it, so a configured path of exactly
// kSetupPathLength characters may be the start of a longer one.
constexpr size_t kSetupBbsNameLength = 25;
constexpr size_t kSetupPathLength = 34;

struct Configuration {
  // line[0] is configuration line 1. A line that the file lacks is empty.
  std::array<std::string, kConfigurationLines> line;
  // How many of the lines the file has (the rest are empty).
  size_t linesInFile = 0;
  // The file began with a UTF-8 byte-order mark (an editor's addition),
  // which is not part of line 1.
  bool byteOrderMark = false;

  const std::string& value(ConfigLine n) const { return line[index(n)]; }
  std::string& value(ConfigLine n) { return line[index(n)]; }

 private:
  static constexpr size_t index(ConfigLine n) { return static_cast<size_t>(lineNumber(n) - 1); }
};

// Reads the file at path. Each value is its line less the end of line,
// taken unchanged otherwise (blanks belong to it). A line longer than its
// limit is cut there and the rest of that line dropped, so every later
// value keeps its line number. A UTF-8 byte-order mark at the start is
// dropped. A failure is the open or read failure of path, with the reason.
Result<Configuration> readConfigurationFile(const std::string& path, size_t firstLineLimit);

// The exact, case-sensitive test for the value that switches a file off.
inline bool isNone(std::string_view value) { return value == "NONE"; }

// kestrel alone: a value of the lines from the caller log to the plain
// net-mail bulletin (2 to 13) that is exactly "none" becomes "NONE". The
// BBS name, the user file and the last-callers bulletins are never changed.
void applyLowerCaseNone(Configuration& configuration);

}  // namespace kestrel

#endif
