#include "common/console.h"
#include "kessetup/kessetup.h"

int main(int argc, char** argv) {
  auto console = kestrel::makeConsole();
  const int code = kestrel::runKessetup(argc, argv, *console);
  return kestrel::finishConsole(std::move(console), code);
}
