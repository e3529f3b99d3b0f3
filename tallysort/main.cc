/*
 * Hands the command line to runKesorder, then prints its messages and returns its code.
 */
#include <cstdio>
#include <string>

#include "tallysort/tally_sorter.h"

int main(int argc, char** argv) {
  std::string messages;
  const int code = kestrel::runKesorder(argc, argv, messages);
  std::fwrite(messages.data(), 1, messages.size(), stdout);
  return code;
}
