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

// Its two steps below are inline in it, as about one line in fifty of
// a log comes here.
void RuleCounts::noteAside(TextMask texts) {
  if (budget_ == 0 && !renewBudget()) {
    // Next to a limit, each line is raised as it comes.
    raiseCounters(counters_, LogLineScan(texts));
    return;
  }
  ++notedOf(texts).lines;
  --budget_;
}

inline bool RuleCounts::renewBudget() {
  raiseNoted();
  budget_ = budget();
  return budget_ > 0;
}

inline RuleCounts::Noted& RuleCounts::notedOf(TextMask texts) {
  size_t at = slotOf(texts);
  while (noted_[at].texts != texts && noted_[at].texts != 0) at = (at + 1) % kSlots;
  if (noted_[at].texts == texts) return noted_[at];
  // Kept at most half full, so that a set is found in a few steps.
  if (used_ * 2 >= kSlots) {
    raiseNoted();
    noted_ = {};
    used_ = 0;
    at = slotOf(texts);
  }
  noted_[at].texts = texts;
  ++used_;
  return noted_[at];
}

}  // namespace kestrel
