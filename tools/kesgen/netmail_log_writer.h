// The net-mail software's activity log: one block per mail run, most of
// them successful (a run-start line, the transfer, a total line and the
// five statistics lines), some that began and failed.
#ifndef KESTREL_TOOLS_KESGEN_NETMAIL_LOG_WRITER_H_
#define KESTREL_TOOLS_KESGEN_NETMAIL_LOG_WRITER_H_

#include <cstdint>

#include "tools/kesgen/board_random.h"
#include "tools/kesgen/board_text_file.h"

namespace kestrel::bench {

// Two runs a day, the last on lastDay.
void writeNetMailLog(uint64_t runs, int64_t lastDay, BoardRandom& random, BoardTextFile& log);

}  // namespace kestrel::bench

#endif
