/*
 * Sets broken-pipe handling before any output, then runs the driver inside the memory-exhaustion
 * guard, whose result is the exit code.
 */
#include "common/memory_exhaustion.h"
#include "common/process.h"
#include "kestrel/run_driver.h"

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  return kestrel::runUnlessMemoryRunsOut("kestrel",
                                         [&] { return kestrel::runKestrel(argc, argv); });
}
