/*
 * Provides a console on standard input and output by giving PlainConsole one function that prints
 * and one that reads.
 */
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "common/console.h"
#include "common/plain_console.h"

namespace kestrel {
namespace {

void printPlainLine(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  // Flushed so that the line is visible before an answer is awaited.
  std::fflush(stdout);
}

bool readPlainAnswer(std::string& answer) {
  if (!std::getline(std::cin, answer)) return false;
  // getline removes only the newline.
  if (!answer.empty() && answer.back() == '\r') answer.pop_back();
  return true;
}

}  // namespace

std::unique_ptr<Console> makeConsole() {
  return std::make_unique<PlainConsole>(printPlainLine, readPlainAnswer);
}

}  // namespace kestrel
