// keshistgen: writes a generated board history for the benchmarks and the
// demo. Not installed.
//
//   keshistgen [--nights N] [--first YYYY-MM-DD] [--calls N] [--names N]
//              [--files N] [--seed N] HISTORY.DB
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "history/history_status.h"
#include "tools/keshistgen/history_generator.h"

namespace {

constexpr const char* kUsage =
    "usage: keshistgen [--nights N] [--first YYYY-MM-DD] [--calls N] [--names N] [--files N] "
    "[--seed N] HISTORY.DB\n";

// Takes a whole number from 1 to 1000000 and leaves value alone otherwise. Empty text stops strtol
// at its start, "12x" leaves a rest, and a number too large for long comes back as the limit of
// long, which the range check refuses.
bool positive(const char* text, int& value) {
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || number < 1 || number > 1000000) return false;
  value = static_cast<int>(number);
  return true;
}

// False stands for an unknown name as well as a refused value; main answers both with the usage
// text.
bool option(const std::string& name, const char* text, kestrel::HistoryShape& shape) {
  int seed = 0;
  if (name == "--first") {
    shape.firstNight = text;
    return shape.firstNight.size() == 10;
  }
  if (name == "--nights") return positive(text, shape.nights);
  if (name == "--calls") return positive(text, shape.callsPerNight);
  if (name == "--names") return positive(text, shape.names);
  if (name == "--files") return positive(text, shape.files);
  // The seed is read through an int because positive fills one, so it has the same range and 0 is
  // refused.
  if (name == "--seed" && positive(text, seed)) {
    shape.seed = static_cast<uint32_t>(seed);
    return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  kestrel::HistoryShape shape;
  int at = 1;
  // Options are taken in pairs, and the last argument is never read as an option name. For
  // "--nights 10 H.DB" at goes from 1 to 3 and stops on the path.
  for (; at + 1 < argc && std::strncmp(argv[at], "--", 2) == 0; at += 2) {
    if (!option(argv[at], argv[at + 1], shape)) {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  // Exactly one argument must be left. None at all, or a second one after the path, ends here with
  // 2, the code for a wrong command line; a failure to record gives 1.
  if (at + 1 != argc) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  kestrel::GeneratedHistory made;
  const kestrel::HistoryStatus status = kestrel::generateHistory(argv[at], shape, made);
  if (!status.isOk()) {
    std::fprintf(stderr, "keshistgen: %s\n", kestrel::historyFailureLine(status).c_str());
    return 1;
  }
  // The casts match %lld, since the type behind int64_t differs between platforms.
  std::printf("%d nights from %s, %lld calls, %lld downloads, %lld uploads\n", shape.nights,
              shape.firstNight.c_str(), static_cast<long long>(made.calls),
              static_cast<long long>(made.downloads), static_cast<long long>(made.uploads));
  return 0;
}
