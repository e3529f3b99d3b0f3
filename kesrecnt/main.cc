#include "kesrecnt/kesrecnt.h"
#include "common/process.h"

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  return kestrel::runKesrecnt(argc, argv);
}
