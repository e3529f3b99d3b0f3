#include "bulletins/run_driver.h"

#include "common/console.h"

namespace kestrel {

int runKestrel(int argc, char** argv) {
  auto console = makeConsole();
  const int code = runKestrel(argc, argv, *console);
  console->flush();
  return code;
}

// Not built yet: the run driver comes with the caller log pass.
int runKestrel(int, char**, Console&) { return 0; }

}  // namespace kestrel
