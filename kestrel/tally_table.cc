#include "kestrel/tally_table.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "text/saturating.h"

namespace kestrel {
namespace {

constexpr size_t kFirstCapacity = 1024;

uint64_t hashKey(const std::array<char, TallyRecord::kNameSize>& key) {
  uint64_t low = 0;
  uint64_t high = 0;
  std::memcpy(&low, key.data(), 8);
  std::memcpy(&high, key.data() + 8, TallyRecord::kNameSize - 8);
  uint64_t h = (low ^ 0x9E3779B97F4A7C15ull) * 0xBF58476D1CE4E5B9ull;
  h ^= (high + (h >> 31)) * 0x94D049BB133111EBull;
  return h ^ (h >> 29);
}

// Whether two names are the same: two overlapping word loads each, in
// place of a call to memcmp for every probe of every download line.
bool sameKey(const std::array<char, TallyRecord::kNameSize>& a,
             const std::array<char, TallyRecord::kNameSize>& b) {
  constexpr size_t kTail = TallyRecord::kNameSize - 8;
  uint64_t a0, a1, b0, b1;
  std::memcpy(&a0, a.data(), 8);
  std::memcpy(&a1, a.data() + kTail, 8);
  std::memcpy(&b0, b.data(), 8);
  std::memcpy(&b1, b.data() + kTail, 8);
  return ((a0 ^ b0) | (a1 ^ b1)) == 0;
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

TallyTable::Slot& TallyTable::slotFor(const Key& key, uint64_t hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    Slot& slot = slots_[at];
    if (slot.positionPlusOne == 0 || sameKey(slot.key, key)) return slot;
  }
}

void TallyTable::grow() const {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  for (const Slot& slot : old) {
    if (slot.positionPlusOne != 0) slotFor(slot.key, hashKey(slot.key)) = slot;
  }
}

void TallyTable::insertFirst(const TallyRecord& record, size_t position) const {
  // Kept at most half full, so probes stay short.
  if ((used_ + 1) * 2 > slots_.size()) grow();
  const Key key = TallyRecord::named(record.name(), 0).fileName;
  Slot& slot = slotFor(key, hashKey(key));
  // A damaged file may repeat a name: the first record is the one counted.
  if (slot.positionPlusOne != 0) return;
  slot.key = key;
  slot.count = record.count;
  slot.positionPlusOne = static_cast<uint32_t>(position + 1);
  ++used_;
}

void TallyTable::load(std::string_view fileBytes) {
  clear();
  records_ = decodeTallyRecords(fileBytes);
  indexed_ = records_.empty();
}

void TallyTable::makeIndex() {
  if (indexed_) return;
  indexed_ = true;
  while (records_.size() * 2 > slots_.size()) slots_.resize(slots_.size() * 2);
  for (size_t at = 0; at < records_.size(); ++at) insertFirst(records_[at], at);
}

void TallyTable::countDownload(std::string_view name) {
  if (slots_.empty()) clear();
  makeIndex();
  applyPending();
  changed_ = true;
  pendingRecord_ = TallyRecord::named(name, 1);
  pendingHash_ = hashKey(pendingRecord_.fileName);
  pending_ = true;
  // On a board of many names the slot is far from every cache; the next
  // lines of the log are read while it comes.
  __builtin_prefetch(&slots_[pendingHash_ & (slots_.size() - 1)]);
}

void TallyTable::applyPending() const {
  if (!pending_) return;
  pending_ = false;
  Slot& slot = slotFor(pendingRecord_.fileName, pendingHash_);
  countsInSlots_ = true;
  if (slot.positionPlusOne != 0) {
    countOne(slot.count);
    return;
  }
  records_.push_back(pendingRecord_);
  insertFirst(pendingRecord_, records_.size() - 1);
}

void TallyTable::addDownloads(std::string_view name, int16_t count) {
  if (slots_.empty()) clear();
  makeIndex();
  applyPending();
  changed_ = true;
  const TallyRecord added = TallyRecord::named(name, count);
  Slot& slot = slotFor(added.fileName, hashKey(added.fileName));
  countsInSlots_ = true;
  if (slot.positionPlusOne != 0) {
    slot.count = static_cast<int16_t>(
        std::min<int32_t>(int32_t{slot.count} + count, TallyRecord::kMaxCount));
    return;
  }
  records_.push_back(added);
  insertFirst(added, records_.size() - 1);
}

void TallyTable::syncCounts() const {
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
