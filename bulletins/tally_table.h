// The working download tally of one run, held in memory: the records in
// file order (new names appended) with an index from name to record, so
// that counting a download costs the same however many names there are.
// The file written from it is byte for byte the file that counting record
// by record in the file itself would give.
#ifndef KESTREL_BULLETINS_TALLY_TABLE_H_
#define KESTREL_BULLETINS_TALLY_TABLE_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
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

  const std::vector<TallyRecord>& records() const;
  std::string fileBytes() const { return encodeTallyRecords(records()); }

 private:
  using Key = std::array<char, TallyRecord::kNameSize>;

  // One slot of an open-addressing index: the name's field (zero-filled
  // after the name), the record's count while counting goes on, and its
  // position in records_ plus one (0 marks an empty slot). Name and count
  // share the slot, so a download touches one cache line on a large board.
  struct Slot {
    Key key{};
    int16_t count = 0;
    uint32_t positionPlusOne = 0;
  };

  Slot& slotFor(const Key& key);
  void grow();
  void insertFirst(const TallyRecord& record, size_t position);
  // Copies the counts kept in the slots back into their records.
  void syncCounts() const;

  mutable std::vector<TallyRecord> records_;
  std::vector<Slot> slots_;
  size_t used_ = 0;
  mutable bool countsInSlots_ = false;
};

}  // namespace kestrel

#endif
