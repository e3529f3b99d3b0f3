#include <cstdio>
#include <string>

#include "kesorder/tally_sorter.h"
#include "common/process.h"
#include "common/standard_output.h"

int main(int argc, char** argv) {
  kestrel::ignoreBrokenPipe();
  std::string messages;
  const int code = kestrel::runKesorder(argc, argv, messages);
  std::fwrite(messages.data(), 1, messages.size(), stdout);
  // A message that could not be printed changes nothing about the tally,
  // but success is not claimed for a run whose output was lost.
  return kestrel::finishStandardOutput(code);
}
