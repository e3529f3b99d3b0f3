/*
 * Hands the command line to enterProgram with kKeswebProgram and returns its result as exit
 * status.
 */
#include "kesweb/kesweb.h"

int main(int argc, char** argv) {
  return kestrel::enterProgram(argc, argv, kestrel::kKeswebProgram);
}
