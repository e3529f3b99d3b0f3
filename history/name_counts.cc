#include "history/name_counts.h"

#include <algorithm>
#include <numeric>

namespace kestrel {
namespace {

constexpr size_t kFirstSlots = 1024;  // a power of two, as every size after it

// Whether a table of slots places holds one more: at most three in four
// places taken, so that a search meets an empty place soon.
bool hasRoom(size_t held, size_t slots) { return (held + 1) * 4 <= slots * 3; }

uint32_t hashOf(std::string_view name) {
  const size_t hash = std::hash<std::string_view>()(name);
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

size_t placeOf(uint32_t name, uint32_t month, size_t mask) {
  const uint64_t key = uint64_t{month} << 32 | name;
  return static_cast<size_t>((key * 0x9e3779b97f4a7c15u) >> 32) & mask;
}

}  // namespace

std::string_view NamePool::nameOf(uint32_t id) const {
  const uint32_t from = id == 0 ? 0 : ends_[id - 1];
  return std::string_view(bytes_).substr(from, ends_[id] - from);
}

void NamePool::grow() {
  std::vector<uint64_t> slots(std::max(kFirstSlots, slots_.size() * 2), 0);
  const size_t mask = slots.size() - 1;
  for (const uint64_t slot : slots_) {
    if (slot == 0) continue;
    size_t at = static_cast<size_t>(slot >> 32) & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = slot;
  }
  slots_.swap(slots);
}

uint32_t NamePool::idOf(std::string_view name) {
  if (!hasRoom(ends_.size(), slots_.size())) grow();
  const uint32_t hash = hashOf(name);
  const size_t mask = slots_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const uint64_t slot = slots_[at];
    if (slot == 0) {
      const auto id = static_cast<uint32_t>(ends_.size());
      bytes_.append(name);
      ends_.push_back(static_cast<uint32_t>(bytes_.size()));
      slots_[at] = uint64_t{hash} << 32 | (id + 1);
      return id;
    }
    const auto id = static_cast<uint32_t>(slot) - 1;
    if (static_cast<uint32_t>(slot >> 32) == hash && nameOf(id) == name) return id;
  }
}

NameOrder NamePool::order() const {
  NameOrder order;
  order.byPlace.resize(ends_.size());
  std::iota(order.byPlace.begin(), order.byPlace.end(), 0u);
  std::sort(order.byPlace.begin(), order.byPlace.end(),
            [this](uint32_t a, uint32_t b) { return nameOf(a) < nameOf(b); });
  order.place.resize(ends_.size());
  for (uint32_t place = 0; place < order.byPlace.size(); ++place)
    order.place[order.byPlace[place]] = place;
  return order;
}

void NamePool::clear() {
  // The tables keep their size: the next names fill them again.
  bytes_.clear();
  ends_.clear();
  std::fill(slots_.begin(), slots_.end(), 0);
}

uint32_t NameCounts::monthNumber(std::string_view month) {
  // A run's events come in the order of the log, mostly a month at a time.
  if (months_.empty() || months_[lastMonth_] != month) {
    const auto found = std::find(months_.begin(), months_.end(), month);
    lastMonth_ = static_cast<uint32_t>(found - months_.begin());
    if (found == months_.end()) months_.emplace_back(month);
  }
  return lastMonth_;
}

void NameCounts::grow() {
  std::vector<Pair> slots(std::max(kFirstSlots, slots_.size() * 2));
  const size_t mask = slots.size() - 1;
  for (const Pair& pair : slots_) {
    if (pair.count == 0) continue;
    size_t at = placeOf(pair.name, pair.month, mask);
    while (slots[at].count != 0) at = (at + 1) & mask;
    slots[at] = pair;
  }
  slots_.swap(slots);
}

void NameCounts::add(std::string_view month, uint32_t name) {
  const uint32_t monthAt = monthNumber(month);
  if (!hasRoom(pairs_, slots_.size())) grow();
  const size_t mask = slots_.size() - 1;
  size_t at = placeOf(name, monthAt, mask);
  for (; slots_[at].count != 0; at = (at + 1) & mask) {
    if (slots_[at].name == name && slots_[at].month == monthAt) {
      if (++slots_[at].count == UINT32_MAX) atMost_ = true;
      return;
    }
  }
  slots_[at] = Pair{name, monthAt, 1};
  ++pairs_;
}

void NameCounts::takeEach(
    const NamePool& names, const NameOrder& order,
    const std::function<void(std::string_view, std::string_view, int64_t)>& add) {
  // The periods: the months, their years and all time, in byte order.
  std::vector<std::string> periods(months_);
  for (const std::string& month : months_) periods.push_back(month.substr(0, 4));
  periods.emplace_back();
  std::sort(periods.begin(), periods.end());
  periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
  const auto numberOf = [&periods](std::string_view period) {
    return static_cast<uint32_t>(std::lower_bound(periods.begin(), periods.end(), period) -
                                 periods.begin());
  };
  std::vector<uint32_t> monthPeriod;
  std::vector<uint32_t> yearPeriod;
  for (const std::string& month : months_) {
    monthPeriod.push_back(numberOf(month));
    yearPeriod.push_back(numberOf(std::string_view(month).substr(0, 4)));
  }
  // The pairs, gathered at the front of their own table and sorted by
  // the names' places: then each period's counts are one pass, in the
  // names' order.
  const auto used = std::remove_if(slots_.begin(), slots_.end(),
                                   [](const Pair& pair) { return pair.count == 0; });
  for (auto pair = slots_.begin(); pair != used; ++pair) pair->name = order.place[pair->name];
  std::sort(slots_.begin(), used, [](const Pair& a, const Pair& b) {
    return a.name != b.name ? a.name < b.name : a.month < b.month;
  });
  const uint32_t allTime = numberOf("");
  for (uint32_t period = 0; period < periods.size(); ++period) {
    for (auto pair = slots_.begin(); pair != used;) {
      const uint32_t place = pair->name;
      int64_t count = 0;  // a year's or all time's: of several pairs
      for (; pair != used && pair->name == place; ++pair)
        if (period == allTime || monthPeriod[pair->month] == period ||
            yearPeriod[pair->month] == period)
          count += pair->count;
      if (count != 0) add(periods[period], names.nameOf(order.byPlace[place]), count);
    }
  }
  clear();
}

void NameCounts::clear() {
  // The table keeps its size: the next pairs fill it again.
  months_.clear();
  lastMonth_ = 0;
  slots_.assign(slots_.size(), Pair{});
  pairs_ = 0;
  atMost_ = false;
}

}  // namespace kestrel
