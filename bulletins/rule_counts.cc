#include "bulletins/rule_counts.h"

#include <algorithm>
#include <limits>

namespace kestrel {
namespace {

// A budget of at most this many lines keeps a set's count of lines in
// 32 bits.
constexpr int64_t kMostLinesNoted = int64_t{1} << 30;

}  // namespace

RuleCounts::RuleCounts(ActivityCounters& counters)
    : counters_(counters), ruleTexts_(ruleTexts()), mostChange_(mostChangeOfALine()) {}

ActivityCounters& RuleCounts::settled() {
  raiseNoted();
  // The counters may change now; the next line works its budget out anew.
  budget_ = 0;
  return counters_;
}

void RuleCounts::raiseNoted() {
  for (Noted& noted : noted_) {
    if (noted.lines == 0) continue;
    raiseCountersBy(counters_, LogLineScan(noted.texts), noted.lines);
    noted.lines = 0;
  }
}

uint32_t RuleCounts::budget() const {
  int64_t room = kMostLinesNoted;
  for (const NamedCounter& named : namedCounters()) {
    const int64_t value = counters_.*named.counter;
    room = std::min({room, int64_t{std::numeric_limits<int32_t>::max()} - value,
                     value - std::numeric_limits<int32_t>::min()});
  }
  return static_cast<uint32_t>(room / mostChange_);
}

void RuleCounts::noteAside(TextMask texts) {
  if (budget_ == 0) {
    raiseNoted();
    budget_ = budget();
    // Next to a limit, each line is raised as it comes.
    if (budget_ == 0) {
      raiseCounters(counters_, LogLineScan(texts));
      return;
    }
  }
  // Kept at most half full, so that a set is found in a few steps.
  if (used_ * 2 >= kSlots) {
    raiseNoted();
    noted_ = {};
    used_ = 0;
  }
  size_t at = slotOf(texts);
  while (noted_[at].texts != texts && noted_[at].texts != 0) at = (at + 1) % kSlots;
  if (noted_[at].texts == 0) {
    noted_[at].texts = texts;
    ++used_;
  }
  ++noted_[at].lines;
  --budget_;
}

}  // namespace kestrel
