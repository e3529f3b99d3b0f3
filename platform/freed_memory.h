// The memory a program has freed, given back to the system: freed pages
// otherwise stay the process's, and a later step that needs as much
// again adds to its size instead of taking their place.
#ifndef KESTREL_PLATFORM_FREED_MEMORY_H_
#define KESTREL_PLATFORM_FREED_MEMORY_H_

namespace kestrel {

void giveBackFreedMemory();

}  // namespace kestrel

#endif
