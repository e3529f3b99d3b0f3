/*
 * Holds the one table that pairs each target's name with its body.
 */
#include "fuzz/fuzz_targets.h"

namespace kestrel::fuzz {

std::span<const FuzzTarget> fuzzTargets() {
  // Static, so the returned span stays valid after the call.
  static constexpr FuzzTarget kTargets[] = {
      {"configuration", fuzzConfiguration},
      {"caller_log", fuzzCallerLogPass},
      {"netmail", fuzzNetMail},
      {"user_file", fuzzUserFile},
      {"tally_sort", fuzzTallySort},
      {"bulletin_view", fuzzBulletinView},
      {"run_record", fuzzRunRecord},
  };
  return kTargets;
}

}  // namespace kestrel::fuzz
