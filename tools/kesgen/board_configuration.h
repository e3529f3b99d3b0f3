// The 16-line configuration of a generated board. Inputs are named under
// the board's directory; every bulletin is a bare name, so it lands in
// the directory a run is started from.
#ifndef KESTREL_TOOLS_KESGEN_BOARD_CONFIGURATION_H_
#define KESTREL_TOOLS_KESGEN_BOARD_CONFIGURATION_H_

#include <string>

namespace kestrel::bench {

// inputPrefix is put before each input file name ("" or "/data/board/").
// Without companions, lines 5, 6, 15 and 16 are NONE, so that a run
// starts neither of the two user-file programs.
std::string boardConfiguration(const std::string& inputPrefix, bool companions);

}  // namespace kestrel::bench

#endif
