// The lines of the 16-line configuration file, by what each holds.
#ifndef KESTREL_BOARD_CONFIG_LINE_H_
#define KESTREL_BOARD_CONFIG_LINE_H_

#include <cstddef>
#include <string_view>

namespace kestrel {

constexpr size_t kConfigurationLines = 16;

// The meaning of each line, named by what it holds; the value is its
// line number, counted from 1.
enum class ConfigLine : int {
  kBbsName = 1,
  kCallerLog,
  kUploadsAnsi,
  kUploadsPlain,
  kNewUsersAnsi,
  kNewUsersPlain,
  kStatisticsAnsi,
  kStatisticsPlain,
  kDownloadsAnsi,
  kDownloadsPlain,
  kNetMailLog,
  kNetMailAnsi,
  kNetMailPlain,
  kUserFile,
  kLastCallersAnsi,
  kLastCallersPlain,
};
static_assert(static_cast<size_t>(ConfigLine::kLastCallersPlain) == kConfigurationLines);

// The line number of a configuration line, counted from 1.
constexpr int lineNumber(ConfigLine line) { return static_cast<int>(line); }

// What a configuration line holds, in a few words ("caller log",
// "uploads bulletin, ANSI"), for the messages that name a line.
std::string_view configLineLabel(ConfigLine line);

}  // namespace kestrel

#endif
