// The working download tally of one run, held in memory: the records in
// file order (new names appended) with an index from name to record, so
// that counting a download costs the same however many names there are.
// The file written from it is byte for byte the file that counting record
// by record in the file itself would give.
#ifndef KESTREL_BULLETINS_TALLY_TABLE_H_
#define KESTREL_BULLETINS_TALLY_TABLE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/tally_record.h"

namespace kestrel {

class TallyTable {
 public:
  // Replaces the records with those of a tally file's bytes (a trailing
  // partial record dropped); every record's bytes are kept as they are.
  void load(std::string_view fileBytes);
  void clear();

  // One download of name (at most 13 bytes): the first record whose name
  // equals it byte for byte gains 1, or a record with count 1 is appended.
  void countDownload(std::string_view name);

  // The sum of every count, held in 32 bits: it stops at the limit.
  int32_t sumOfCounts() const;

  const std::vector<TallyRecord>& records() const { return records_; }
  std::string fileBytes() const { return encodeTallyRecords(records_); }

 private:
  std::vector<TallyRecord> records_;
  // Name to the position of its first record.
  std::unordered_map<std::string, size_t> positions_;
};

}  // namespace kestrel

#endif
