#include "kestrel/run_driver.h"
#include "common/process.h"

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  return kestrel::runKestrel(argc, argv);
}
