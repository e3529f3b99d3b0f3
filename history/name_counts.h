// A run's counts by month and name for its top lists, held compactly:
// each name's bytes once for all the lists (a caller's name serves the
// callers, uploaders and downloaders alike), numbered, and each list's
// counts in one flat table keyed by two numbers, so that a bound on the
// pairs held is a bound on the memory.
#ifndef KESTREL_HISTORY_NAME_COUNTS_H_
#define KESTREL_HISTORY_NAME_COUNTS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// The numbers of a pool's names in the byte order of the names.
struct NameOrder {
  std::vector<uint32_t> byPlace;  // the ids, in order
  std::vector<uint32_t> place;    // by id: its place in that order
};

class NamePool {
 public:
  // The number of name, given it when it first comes.
  uint32_t idOf(std::string_view name);
  std::string_view nameOf(uint32_t id) const;
  NameOrder order() const;
  void clear();

 private:
  void grow();

  std::string bytes_;           // the names, one after another
  std::vector<uint32_t> ends_;  // by id: where its name ends in bytes_
  // Open addressing: hash << 32 | id + 1; 0 is an empty place.
  std::vector<uint64_t> slots_;
};

class NameCounts {
 public:
  void add(std::string_view month, uint32_t name);
  // The number of month and name pairs counted.
  size_t size() const { return pairs_; }
  // True when a count has reached the most a pair holds: time to take
  // them (it is taken before the next add).
  bool atMost() const { return atMost_; }
  // Calls add(period, name, count) for every count of a month, a year
  // ("YYYY") and all time (""), periods and names in byte order, and
  // then forgets them all. names: the pool the counts' names are of.
  void takeEach(const NamePool& names, const NameOrder& order,
                const std::function<void(std::string_view, std::string_view, int64_t)>& add);

 private:
  // One month and name counted; count 0 is an empty place.
  struct Pair {
    uint32_t name = 0;
    uint32_t month = 0;
    uint32_t count = 0;
  };
  uint32_t monthNumber(std::string_view month);
  void grow();
  void clear();

  std::vector<std::string> months_;  // by number
  uint32_t lastMonth_ = 0;           // the number of the month counted last
  std::vector<Pair> slots_;          // open addressing by month and name
  size_t pairs_ = 0;
  bool atMost_ = false;
};

}  // namespace kestrel

#endif
