// The texts by which the host's caller-log lines are counted as events,
// each once, as a fixed-string search would look for them: the texts of
// the classifier's rules in their order (the two extension forms and
// their companion " Entered At " are three texts).
#ifndef KESTREL_TOOLS_KESGEN_EVENT_TEXTS_H_
#define KESTREL_TOOLS_KESGEN_EVENT_TEXTS_H_

#include <string_view>
#include <vector>

namespace kestrel::bench {

const std::vector<std::string_view>& eventTexts();

}  // namespace kestrel::bench

#endif
