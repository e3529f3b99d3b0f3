#include "common/console.h"
#include "common/memory_exhaustion.h"
#include "common/process.h"
#include "kessetup/kessetup.h"

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  return kestrel::runUnlessMemoryRunsOut("kessetup", [&] {
    auto console = kestrel::makeConsole();
    const int code = kestrel::runKessetup(argc, argv, *console);
    return kestrel::finishConsole(std::move(console), code);
  });
}
