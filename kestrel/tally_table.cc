/*
 * Counts downloads per file name through an open-addressed hash index over the vector of tally
 * records. Loading only decodes the records; the first count builds the index, and from then on
 * the slots hold the newest counts. Reading the records first applies the one download still held
 * back, then copies the slot counts into the vector, so even const readers change the table's
 * state.
 */
#include "kestrel/tally_table.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "text/saturating.h"

namespace kestrel {
namespace {

// A power of two, kept so by doubling, because probing masks the hash with size minus one.
constexpr size_t kFirstCapacity = 1024;

uint64_t hashKey(const TallyNameField& key) {
  uint64_t h = (key.head ^ 0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
  h ^= (key.tail + (h >> 31)) * 0x94D049BB133111EBull;
  return h ^ (h >> 29);
}

}  // namespace

void TallyTable::clear() {
  pending_ = false;
  records_.clear();
  slots_.assign(kFirstCapacity, Slot{});
  used_ = 0;
  countsInSlots_ = false;
  indexed_ = true;
  changed_ = false;
}

// Returns the key's slot or the empty one where it belongs, wrapping from slot 1023 to 0 in a
// table of 1024. The loop ends only because some slot is always empty.
inline TallyTable::Slot& TallyTable::slotFor(const Key& key, uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.positionPlusOne == 0 || slot.key == key) return slot;
  }
}

void TallyTable::grow() const {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.positionPlusOne != 0) slotFor(slot.key, hashKey(slot.key)) = slot;
  }
}

// With 1024 slots, the 513th name doubles the table. Growing moves the slots, so it must come
// before the slot is looked up.
void TallyTable::insertFirst(const Key& key, int16_t count, size_t position) const {
  // Kept at most half full, so probes stay short.
  if ((used_ + 1) * 2 > slots_.size()) grow();
  Slot& slot = slotFor(key, hashKey(key));
  // A damaged file may repeat a name: the first record is the one counted.
  if (slot.positionPlusOne != 0) return;
  slot.key = key;
  slot.count = count;
  slot.positionPlusOne = static_cast<uint32_t>(position + 1);
  ++used_;
}

void TallyTable::load(std::string_view fileBytes) {
  clear();
  records_ = decodeTallyRecords(fileBytes);
  indexed_ = records_.empty();
}

// The slots are still empty here, so they can be resized without rehashing: 600 records need 2048.
void TallyTable::makeIndex() {
  if (indexed_) return;
  indexed_ = true;
  while (records_.size() * 2 > slots_.size()) slots_.resize(slots_.size() * 2);
  for (size_t at = 0; at < records_.size(); ++at)
    insertFirst(TallyNameField::of(records_[at].name()), records_[at].count, at);
}

void TallyTable::readyToCount() {
  if (slots_.empty()) clear();
  makeIndex();
}

// Inline in the count of every download line; append is the rare way.
inline void TallyTable::applyPending() const {
  if (!pending_) return;
  pending_ = false;
  Slot& slot = slotFor(pendingKey_, pendingHash_);
  countsInSlots_ = true;
  if (slot.positionPlusOne != 0) {
    countOne(slot.count);
    return;
  }
  append(pendingKey_, 1);
}

// Each call applies the previous download and holds back its own, giving the prefetched slot time
// to arrive.
void TallyTable::countDownload(const TallyNameField& field) {
  if (!indexed_ || slots_.empty()) readyToCount();
  if (pending_) applyPending();
  changed_ = true;
  pendingKey_ = field;
  pendingHash_ = hashKey(field);
  pending_ = true;
  // On a board of many names the slot is far from every cache; the next
  // lines of the log are read while it comes.
  __builtin_prefetch(&slots_[pendingHash_ & (slots_.size() - 1)]);
}

void TallyTable::append(const Key& key, int16_t count) const {
  TallyRecord& record = records_.emplace_back();
  record.fileName = key.bytes();
  record.count = count;
  insertFirst(key, count, records_.size() - 1);
}

void TallyTable::addDownloads(std::string_view name, int16_t count) {
  readyToCount();
  // The held download goes first: it may append a record and grow the slots, which would leave a
  // slot reference taken earlier dangling.
  applyPending();
  changed_ = true;
  const Key key = TallyNameField::of(name);
  Slot& slot = slotFor(key, hashKey(key));
  countsInSlots_ = true;
  if (slot.positionPlusOne != 0) {
    slot.count = static_cast<int16_t>(
        std::min<int32_t>(int32_t{slot.count} + count, TallyRecord::kMaxCount));
    return;
  }
  append(key, count);
}

void TallyTable::syncCounts() const {
  // Must precede the test below, since applying the held download can set the flag.
  applyPending();
  if (!countsInSlots_) return;
  for (const Slot& slot : slots_) {
    if (slot.positionPlusOne != 0) records_[slot.positionPlusOne - 1].count = slot.count;
  }
  countsInSlots_ = false;
}

const std::vector<TallyRecord>& TallyTable::records() const {
  syncCounts();
  return records_;
}

int32_t TallyTable::sumOfCounts() const {
  int64_t sum = 0;
  for (const auto& record : records()) sum += record.count;
  return clampTo<int32_t>(sum);
}

}  // namespace kestrel
