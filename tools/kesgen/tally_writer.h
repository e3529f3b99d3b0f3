// A download tally file: 15-byte records, a 13-byte file name padded with
// zero bytes and a little-endian 16-bit count, each name once; and the
// same names as text lines, in the same order, for the standard tools.
#ifndef KESTREL_TOOLS_KESGEN_TALLY_WRITER_H_
#define KESTREL_TOOLS_KESGEN_TALLY_WRITER_H_

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tools/kesgen/board_random.h"

namespace kestrel::bench {

inline constexpr size_t kTallyRecordSize = 15;

std::string tallyRecord(const std::string& fileName, uint16_t count);

// The download names 0 .. records-1, shuffled; the first sortedRecords
// of them in byte order, as in a tally sorted before that has had names
// appended since.
std::vector<std::string> tallyNames(uint32_t records, uint32_t sortedRecords, BoardRandom& random);

// names.txt gets LF line ends: it is input for the standard tools only.
void writeTally(const std::vector<std::string>& names, BoardRandom& random, OutputFile& tally,
                OutputFile& namesText);

}  // namespace kestrel::bench

#endif
