// The suite's version, as every program shows it. Its one home is the
// project() line of the top CMakeLists.txt, which defines KESTREL_VERSION.
#ifndef KESTREL_BOARD_VERSION_H_
#define KESTREL_BOARD_VERSION_H_

namespace kestrel {

inline constexpr const char* kVersion = KESTREL_VERSION;

}  // namespace kestrel

#endif
