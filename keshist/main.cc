/*
 * Runs kKeshistProgram through enterProgram and returns its exit code.
 */
#include "keshist/keshist.h"

int main(int argc, char** argv) {
  return kestrel::enterProgram(argc, argv, kestrel::kKeshistProgram);
}
