#include "board/memory_exhaustion.h"
#include "kestrel/run_driver.h"
#include "platform/process.h"

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  return kestrel::runUnlessMemoryRunsOut("kestrel",
                                         [&] { return kestrel::runKestrel(argc, argv); });
}
