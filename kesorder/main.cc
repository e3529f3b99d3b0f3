#include <cstdio>
#include <string>

#include "common/exit_codes.h"
#include "common/memory_exhaustion.h"
#include "common/process.h"
#include "common/standard_output.h"
#include "kesorder/tally_sorter.h"

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  std::string messages;
  // runKesorder reports memory running out while it sorts; this catches
  // it anywhere else.
  const int code = kestrel::runUnlessMemoryRunsOut(
      "kesorder", [&] { return kestrel::runKesorder(argc, argv, messages); },
      kestrel::kExitOutOfMemory);
  std::fwrite(messages.data(), 1, messages.size(), stdout);
  // A message that could not be printed changes nothing about the tally,
  // but success is not claimed for a run whose output was lost.
  return kestrel::finishStandardOutput(code);
}
