/*
 * Cuts the fuzzer's bytes from the front into switches, optional tally, optional marker and log,
 * accepting input that ends early.
 */
#include "fuzz/caller_log_input.h"

#include <algorithm>

#include "board/tally_record.h"

namespace kestrel::fuzz {
namespace {

constexpr size_t kRecordSize = TallyRecord::kSize;
constexpr size_t kMarkerBytes = 60;

// Takes up to count bytes off the front of input.
std::string take(std::string_view& input, size_t count) {
  count = std::min(count, input.size());
  std::string taken(input.substr(0, count));
  input.remove_prefix(count);
  return taken;
}

}  // namespace

CallerLogInput splitCallerLogInput(std::string_view input) {
  CallerLogInput out;
  if (input.empty()) return out;
  out.switches = static_cast<unsigned char>(input[0]) & 63u;
  input.remove_prefix(1);
  if (out.on(kLaterRun) && !input.empty()) {
    // One byte, so 0 to 255 records; take stops at the input's end.
    const size_t records = static_cast<unsigned char>(input[0]);
    input.remove_prefix(1);
    out.tally = take(input, records * kRecordSize);
  }
  if (out.on(kMarkerFile)) {
    // An LF at index 5 gives a six-byte marker; without one, 60 bytes or all that remain are
    // taken.
    const size_t lf = input.substr(0, kMarkerBytes).find('\n');
    out.marker = take(input, lf == std::string_view::npos ? kMarkerBytes : lf + 1);
  }
  out.log = std::string(input);
  return out;
}

}  // namespace kestrel::fuzz
