/*
 * Hands the command line to enterProgram with kestrel's program entry and returns its result.
 */
#include "kestrel/kestrel.h"

int main(int argc, char** argv) {
  return kestrel::enterProgram(argc, argv, kestrel::kKestrelProgram);
}
