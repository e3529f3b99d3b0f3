// A generated host user file: random users, written by the record writer
// beside the reader in common/, every byte outside the fields zero.
#ifndef KESTREL_TOOLS_KESGEN_USER_FILE_WRITER_H_
#define KESTREL_TOOLS_KESGEN_USER_FILE_WRITER_H_

#include <cstdint>

#include "platform/files.h"
#include "tools/kesgen/board_random.h"

namespace kestrel::bench {

// First calls spread over the ten years up to today, with one user in a
// hundred more in today's month; each last call between the first call
// and today.
void writeUserFile(uint64_t users, int64_t today, BoardRandom& random, OutputFile& file);

}  // namespace kestrel::bench

#endif
