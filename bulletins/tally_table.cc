/*
 * Keeps the records in file order beside an index from name to position. load and countDownload
 * fill both together, and records are only ever appended until clear empties both, so a stored
 * position stays valid.
 */
#include "bulletins/tally_table.h"

#include <limits>

namespace kestrel {

void TallyTable::load(std::string_view fileBytes) {
  clear();
  records_ = decodeTallyRecords(fileBytes);
  positions_.reserve(records_.size());
  // A damaged file may repeat a name: the first record is the one counted.
  for (size_t at = 0; at < records_.size(); ++at) {
    positions_.try_emplace(std::string(records_[at].name()), at);
  }
}

void TallyTable::clear() {
  records_.clear();
  positions_.clear();
}

void TallyTable::countDownload(std::string_view name) {
  const TallyRecord fresh = TallyRecord::named(name, 1);
  // The position offered is records_.size(), just where push_back puts a new record; a known name
  // keeps its old position.
  const auto [found, added] = positions_.try_emplace(std::string(fresh.name()), records_.size());
  if (added) {
    records_.push_back(fresh);
  } else {
    records_[found->second].addDownload();
  }
}

int32_t TallyTable::sumOfCounts() const {
  // Added up in 64 bits, so the total cannot wrap before it is clamped.
  int64_t sum = 0;
  for (const auto& record : records_) sum += record.count;
  constexpr int64_t kHigh = std::numeric_limits<int32_t>::max();
  constexpr int64_t kLow = std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum > kHigh ? kHigh : sum < kLow ? kLow : sum);
}

}  // namespace kestrel
