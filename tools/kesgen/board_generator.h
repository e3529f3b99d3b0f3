// Writes a whole generated board into a directory: the caller log (or
// the nights of one, tools/kesgen/nightly_log.h), the net-mail log, the user file, optionally a
// tally with its names as text, the two configurations and the list of event texts.
#ifndef KESTREL_TOOLS_KESGEN_BOARD_GENERATOR_H_
#define KESTREL_TOOLS_KESGEN_BOARD_GENERATOR_H_

#include <string>

#include "tools/kesgen/board_options.h"
#include "tools/kesgen/caller_log_writer.h"

namespace kestrel::bench {

struct BoardSummary {
  CallerLogSummary log;
  uint64_t netMailLines = 0;
  uint64_t users = 0;
  uint64_t tallyRecords = 0;
  uint64_t nights = 0;
  uint64_t rotations = 0;
};

// False with the failing file in error when a file cannot be written.
// The same options give the same bytes.
bool generateBoard(const BoardOptions& options, BoardSummary& summary, std::string& error);

// One line for the operator: what was written.
std::string describeBoard(const BoardSummary& summary);

}  // namespace kestrel::bench

#endif
