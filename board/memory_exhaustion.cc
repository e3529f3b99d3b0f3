#include "board/memory_exhaustion.h"

#include <cstdio>
#include <new>

namespace kestrel {

int runUnlessMemoryRunsOut(const char* program, const std::function<int()>& run, int exitCode) {
  try {
    return run();
  } catch (const std::bad_alloc&) {
    // Nothing here may need memory: two plain writes to unbuffered stderr.
    std::fputs(program, stderr);
    std::fputs(": out of memory\n", stderr);
    return exitCode;
  }
}

}  // namespace kestrel
