#include "platform/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kestrel {

void giveBackFreedMemory() {
#if defined(__GLIBC__)
  // Every free page of the heap, not only those at its end.
  malloc_trim(0);
#endif
}

}  // namespace kestrel
