// The 16-line configuration file that kestrel, kesrecnt and kesfresh read.
#ifndef KESTREL_COMMON_CONFIG_H_
#define KESTREL_COMMON_CONFIG_H_

#include <array>
#include <string>
#include <string_view>

namespace kestrel {

constexpr size_t kConfigurationLines = 16;
// Characters kept of a configuration line; kestrel keeps fewer of line 1.
constexpr size_t kConfigurationValueLimit = 255;
constexpr size_t kKestrelBbsNameLimit = 30;

struct Configuration {
  // line[0] is configuration line 1. A line that the file lacks is empty.
  std::array<std::string, kConfigurationLines> line;

  // Configuration line n, counted from 1.
  const std::string& value(int n) const { return line[static_cast<size_t>(n - 1)]; }
  std::string& value(int n) { return line[static_cast<size_t>(n - 1)]; }
};

// Reads the file at path. Each value is its line less the end of line,
// taken unchanged otherwise (blanks belong to it). A line longer than its
// limit is cut there and the rest of that line dropped, so every later
// value keeps its line number. False when the file cannot be opened.
bool readConfiguration(const std::string& path, size_t firstLineLimit, Configuration& out);

// The exact, case-sensitive test for the value that switches a file off.
inline bool isNone(std::string_view value) { return value == "NONE"; }

// kestrel alone: a value of lines 2 to 13 that is exactly "none" becomes
// "NONE". Lines 1, 14, 15 and 16 are never changed.
void applyLowerCaseNone(Configuration& configuration);

}  // namespace kestrel

#endif
