// The activity counters of the classifier's rules, raised for many lines
// at once: a caller log of millions of lines holds only a few dozen
// different sets of rule texts, so each line's set is noted as it comes
// (a count of lines for each set) and the counters are raised by all of
// them when they are read.
#ifndef KESTREL_BULLETINS_RULE_COUNTS_H_
#define KESTREL_BULLETINS_RULE_COUNTS_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "bulletins/activity_counters.h"
#include "bulletins/log_scan.h"

namespace kestrel {

// What settled() leaves in the counters is what raising them line by line
// (raiseCounters) would have: lines are gathered only while no counter
// can reach a limit on the way, and are raised one by one where one is
// near it. Between settled() and the next note the counters may be
// changed by others; while lines are noted, only counters that no rule
// raises.
class RuleCounts {
 public:
  explicit RuleCounts(ActivityCounters& counters);
  RuleCounts(const RuleCounts&) = delete;
  RuleCounts& operator=(const RuleCounts&) = delete;

  // One line, as its scan found it.
  void note(LogLineScan scan) {
    const TextMask texts = scan.found() & ruleTexts_;
    if (texts == 0) return;
    Noted& noted = noted_[slotOf(texts)];
    if (noted.texts == texts && budget_ > 0) {
      ++noted.lines;
      --budget_;
      return;
    }
    noteAside(texts);
  }

  // The counters, raised by every line noted so far.
  ActivityCounters& settled();

 private:
  struct Noted {
    TextMask texts = 0;
    uint32_t lines = 0;
  };
  static constexpr size_t kSlots = 256;
  static size_t slotOf(TextMask texts) {
    return static_cast<size_t>((texts * 0x9E3779B97F4A7C15ull) >> 56);
  }
  // A set of texts not in its first slot, or a line past the budget.
  void noteAside(TextMask texts);
  // Raises what was noted and works out a new budget; false when it is
  // none.
  bool renewBudget();
  // The slot of texts, taken for them when they have none.
  Noted& notedOf(TextMask texts);
  void raiseNoted();
  // How many lines may be noted before a counter could reach a limit.
  uint32_t budget() const;

  ActivityCounters& counters_;
  const TextMask ruleTexts_;
  const int32_t mostChange_;
  uint32_t budget_ = 0;
  size_t used_ = 0;  // slots holding a set
  std::array<Noted, kSlots> noted_{};
};

}  // namespace kestrel

#endif
