/*
 * Turns broken-pipe handling off first, then runs kesrecnt under the memory-exhaustion guard,
 * whose result becomes the exit code.
 */
#include "common/memory_exhaustion.h"
#include "common/process.h"
#include "kesrecnt/kesrecnt.h"

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  return kestrel::runUnlessMemoryRunsOut("kesrecnt",
                                         [&] { return kestrel::runKesrecnt(argc, argv); });
}
