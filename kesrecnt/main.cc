/*
 * Ignores broken pipes before kesrecnt starts, then exits with whatever code the memory-exhaustion
 * wrapper returns.
 */
#include "board/memory_exhaustion.h"
#include "kesrecnt/kesrecnt.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  return kestrel::runUnlessMemoryRunsOut("kesrecnt",
                                         [&] { return kestrel::runKesrecnt(argc, argv); });
}
