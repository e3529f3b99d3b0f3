/*
 * Ignores broken pipes before any work, then exits with what the memory-guarded runKesfresh call
 * returns.
 */
#include "board/memory_exhaustion.h"
#include "kesfresh/kesfresh.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  return kestrel::runUnlessMemoryRunsOut("kesfresh",
                                         [&] { return kestrel::runKesfresh(argc, argv); });
}
