#include "kesfresh/kesfresh.h"
#include "common/process.h"

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  return kestrel::runKesfresh(argc, argv);
}
