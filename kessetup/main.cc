#include "common/console.h"
#include "kessetup/kessetup.h"
#include "common/process.h"

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  auto console = kestrel::makeConsole();
  const int code = kestrel::runKessetup(argc, argv, *console);
  return kestrel::finishConsole(std::move(console), code);
}
