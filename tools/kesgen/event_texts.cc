/*
 * Collects the search texts of the classifier's rules into one list, built on the first call and
 * shared by later ones.
 */
#include "tools/kesgen/event_texts.h"

#include <algorithm>

#include "bulletins/classifier_rules.h"

namespace kestrel::bench {
namespace {

// Skips empty texts; of equal texts the first keeps its place.
void addOnce(std::vector<std::string_view>& texts, std::string_view text) {
  if (!text.empty() && std::find(texts.begin(), texts.end(), text) == texts.end())
    texts.push_back(text);
}

}  // namespace

const std::vector<std::string_view>& eventTexts() {
  static const std::vector<std::string_view> texts = [] {
    std::vector<std::string_view> out;
    for (const ClassifierRule& rule : classifierRules()) {
      addOnce(out, rule.text);
      addOnce(out, rule.alsoText);
    }
    return out;
  }();
  return texts;
}

}  // namespace kestrel::bench
