// libFuzzer's entry point for one target, picked when it is built by
// KESTREL_FUZZ_TARGET, the target's name in fuzzTargets(). A finding is
// printed and aborts the run, so that libFuzzer keeps the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_targets.h"

namespace {

kestrel::fuzz::FuzzBody targetBody() {
  for (const auto& target : kestrel::fuzz::fuzzTargets()) {
    if (std::string_view(target.name) == KESTREL_FUZZ_TARGET) return target.body;
  }
  std::fprintf(stderr, "no fuzz target named %s\n", KESTREL_FUZZ_TARGET);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const kestrel::fuzz::FuzzBody body = targetBody();
  const std::string finding = body({reinterpret_cast<const char*>(data), size});
  if (!finding.empty()) {
    std::fprintf(stderr, "%s finding:\n%s", KESTREL_FUZZ_TARGET, finding.c_str());
    std::abort();
  }
  return 0;
}
