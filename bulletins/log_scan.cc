#include "bulletins/log_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "board/caller_log_fields.h"
#include "bulletins/classifier_rules.h"
#include "text/saturating.h"

namespace kestrel {
namespace {

// The pass's own texts, in the order of PassText.
constexpr std::array<std::string_view, 3> kPassTexts = {kCallerRecordText, kUploadText,
                                                        kNewUserText};

// Every text of the rules and of the pass, each once, in one matcher;
// each rule and pass text as the set of matcher bits it needs.
class Classifier {
 public:
  // The rules are constant data, ready before any constructor runs.
  Classifier() {
    // The texts that LogLineScan asks about come first, in its order.
    for (size_t i = 0; i < kPassTexts.size(); ++i)
      if (bitOf(kPassTexts[i]) != TextMask{1} << i) std::abort();
    if (bitOf(kDownloadedText) != LogLineScan::kDownloadBit ||
        bitOf(kMarkedDownloadText) != LogLineScan::kMarkedDownloadBit)
      std::abort();
    for (const ClassifierRule& rule : classifierRules()) {
      const TextMask first = bitOf(rule.text);
      TextMask need = first;
      if (!rule.alsoText.empty()) need |= bitOf(rule.alsoText);
      ruleOfText_[static_cast<size_t>(std::countr_zero(first))] = {need, rule.counter, rule.change};
      (rule.change < 0 ? loweringTexts_ : raisingTexts_) |= first;
      ruleTexts_ |= need;
    }
    mostChange_ = findMostChange();
    matcher_ = std::make_unique<TextMatcher>(texts_);
  }

  const TextMatcher& matcher() const { return *matcher_; }

  // The rules whose first text the line holds are met when their second
  // text is there too. Each rule's first text is its own, so the rules
  // are found from the bits alone. A lowering rule is applied before the
  // raising ones of its line, so that a counter held at its limit comes
  // out right.
  void raiseCounters(ActivityCounters& counters, TextMask found, int64_t lines = 1) const {
    if (const TextMask lowering = found & loweringTexts_; lowering != 0)
      applyRules(counters, found, lowering, lines);
    applyRules(counters, found, found & raisingTexts_, lines);
  }

  TextMask ruleTexts() const { return ruleTexts_; }
  int32_t mostChange() const { return mostChange_; }

 private:
  void applyRules(ActivityCounters& counters, TextMask found, TextMask firstTexts,
                  int64_t lines) const {
    for (; firstTexts != 0; firstTexts &= firstTexts - 1) {
      const TextRule& rule = ruleOfText_[static_cast<size_t>(std::countr_zero(firstTexts))];
      if ((found & rule.needs) == rule.needs)
        addSaturating(counters.*rule.counter, rule.change * lines);
    }
  }

  // A line that holds every text raises each counter by the most, and
  // lowers it by the most.
  int32_t findMostChange() const {
    ActivityCounters raised;
    applyRules(raised, ~TextMask{0}, raisingTexts_, 1);
    ActivityCounters lowered;
    applyRules(lowered, ~TextMask{0}, loweringTexts_, 1);
    int32_t most = 1;
    for (const NamedCounter& named : namedCounters()) {
      most = std::max({most, raised.*named.counter, -(lowered.*named.counter)});
    }
    return most;
  }

  TextMask bitOf(std::string_view text) {
    auto at = std::find(texts_.begin(), texts_.end(), text);
    if (at == texts_.end()) at = texts_.insert(texts_.end(), std::string(text));
    return TextMask{1} << (at - texts_.begin());
  }

  std::vector<std::string> texts_;
  // The rule of each rule's first text, as the counting needs it.
  struct TextRule {
    TextMask needs = 0;  // the texts the line must hold
    int32_t ActivityCounters::*counter = nullptr;
    int32_t change = 0;
  };
  std::array<TextRule, TextMatcher::kMaxTexts> ruleOfText_{};
  TextMask loweringTexts_ = 0;
  TextMask raisingTexts_ = 0;
  TextMask ruleTexts_ = 0;
  int32_t mostChange_ = 1;
  std::unique_ptr<TextMatcher> matcher_;
};

// Built while the program starts, before any line is read; a namespace
// object spares every line the guard of a function-local one.
const Classifier kClassifier;

}  // namespace

const TextMatcher& kLogTextMatcher = kClassifier.matcher();

void raiseCounters(ActivityCounters& counters, LogLineScan scan) {
  kClassifier.raiseCounters(counters, scan.found());
}

void raiseCountersBy(ActivityCounters& counters, LogLineScan scan, uint32_t lines) {
  kClassifier.raiseCounters(counters, scan.found(), lines);
}

TextMask ruleTexts() { return kClassifier.ruleTexts(); }

int32_t mostChangeOfALine() { return kClassifier.mostChange(); }

}  // namespace kestrel
