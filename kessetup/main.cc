/*
 * Passes the command line to enterProgram as the kessetup program.
 */
#include "kessetup/kessetup.h"

int main(int argc, char** argv) {
  return kestrel::enterProgram(argc, argv, kestrel::kKessetupProgram);
}
