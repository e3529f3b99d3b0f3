/*
 * Copies the words after argv[0], giving none when argc is below 2.
 */
#include "board/arguments.h"

namespace kestrel {

Arguments argumentsOf(int argc, const char* const* argv) {
  if (argc < 2) return {};
  return Arguments(argv + 1, argv + argc);
}

}  // namespace kestrel
