// The working download tally of one run, held in memory: the records in
// file order (new names appended) with an index from name to record, so
// that counting a download costs the same however many names there are.
// The file written from it is byte for byte the file that counting record
// by record in the file itself would give.
#ifndef KESTREL_KESTREL_TALLY_TABLE_H_
#define KESTREL_KESTREL_TALLY_TABLE_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/tally_record.h"

namespace kestrel {

class TallyTable {
 public:
  // Replaces the records with those of a tally file's bytes (a trailing
  // partial record dropped); every record's bytes are kept as they are.
  // The index from name to record is made at the first download counted,
  // so a run that counts none never makes it.
  void load(std::string_view fileBytes);
  void clear();

  // One download of the name in field: the first record whose name equals
  // it byte for byte gains 1, or a record with count 1 is appended.
  // The download is applied at the next call or read of the table: its
  // slot is fetched from memory meanwhile, while the caller reads on.
  void countDownload(const TallyNameField& field);

  // count downloads of name at once, as count calls of countDownload
  // would give (the record's count stops at its limit).
  void addDownloads(std::string_view name, int16_t count);

  // The sum of every count, held in 32 bits: it stops at the limit.
  int32_t sumOfCounts() const;

  // A download was counted or added since the last load or clear.
  bool changedSinceLoad() const { return changed_; }

  const std::vector<TallyRecord>& records() const;
  std::string fileBytes() const { return encodeTallyRecords(records()); }

 private:
  using Key = TallyNameField;

  // One slot of an open-addressing index: the name's field (zero-filled
  // after the name), the record's count while counting goes on, and its
  // position in records_ plus one (0 marks an empty slot). Name and count
  // share the slot, so a download touches one cache line on a large board.
  struct Slot {
    Key key;
    int16_t count = 0;
    uint32_t positionPlusOne = 0;
  };

  Slot& slotFor(const Key& key, uint64_t hash) const;
  // Makes the slots, and the index of the records loaded, before the first
  // download is counted.
  void readyToCount();
  void makeIndex();
  void grow() const;
  void insertFirst(const Key& key, int16_t count, size_t position) const;
  void applyPending() const;
  // A new record of key with count, last in file order.
  void append(const Key& key, int16_t count) const;
  // Applies the pending download and copies the counts kept in the slots
  // back into their records.
  void syncCounts() const;

  // Mutable: reading the table first settles the download still pending.
  mutable std::vector<TallyRecord> records_;
  mutable std::vector<Slot> slots_;
  mutable size_t used_ = 0;
  mutable bool countsInSlots_ = false;
  mutable bool pending_ = false;
  bool indexed_ = true;  // the slots index every record
  bool changed_ = false;
  mutable Key pendingKey_;
  mutable uint64_t pendingHash_ = 0;
};

}  // namespace kestrel

#endif
