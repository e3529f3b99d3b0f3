/*
 * Builds a download tally and its plain list of names: tallyNames fixes the names and their order,
 * then writeTally gives each a random count and writes its record and its text line in the same
 * pass, which keeps the two files in step.
 */
#include "tools/kesgen/tally_writer.h"

#include <algorithm>

#include "tools/kesgen/board_names.h"

namespace kestrel::bench {

std::string tallyRecord(const std::string& fileName, uint16_t count) {
  std::string record(kTallyRecordSize, '\0');
  // The replaced and the inserted part have the same length, at most 13, so the record stays 15
  // bytes; a longer name is cut.
  record.replace(0, std::min<size_t>(fileName.size(), 13), fileName.substr(0, 13));
  // Low byte first: 300 is stored as 44, then 1.
  record[13] = static_cast<char>(count & 0xff);
  record[14] = static_cast<char>(count >> 8);
  return record;
}

// With 5 records and sortedRecords 3, the first three names are in byte order and the last two
// stay shuffled; a sortedRecords above records sorts them all.
std::vector<std::string> tallyNames(uint32_t records, uint32_t sortedRecords, BoardRandom& random) {
  std::vector<std::string> names;
  names.reserve(records);
  for (uint32_t index : shuffledIndices(records, random)) names.push_back(downloadFileName(index));
  // std::string compares bytes as unsigned.
  std::sort(names.begin(), names.begin() + std::min(sortedRecords, records));
  return names;
}

void writeTally(const std::vector<std::string>& names, BoardRandom& random, OutputFile& tally,
                OutputFile& namesText) {
  for (const std::string& name : names) {
    // Mostly small counts, a few popular files far ahead.
    const uint64_t count = random.chance(20) ? 100 + random.below(5000) : 1 + random.below(60);
    tally.write(tallyRecord(name, static_cast<uint16_t>(count)));
    namesText.write(name);
    namesText.write("\n");
  }
}

}  // namespace kestrel::bench
