/*
 * Runs runKesfresh, broken pipes ignored beforehand, under the memory guard, whose result becomes
 * the exit code.
 */
#include "common/memory_exhaustion.h"
#include "common/process.h"
#include "kesfresh/kesfresh.h"

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  return kestrel::runUnlessMemoryRunsOut("kesfresh",
                                         [&] { return kestrel::runKesfresh(argc, argv); });
}
