// What a caller-log line holds, found in one scan: the texts of the
// classifier's rules (which raise the activity counters) and the texts by
// which the caller log pass knows its own lines. kestrel's pass and
// keshist's import of past logs read lines by this one scan.
#ifndef KESTREL_BULLETINS_LOG_SCAN_H_
#define KESTREL_BULLETINS_LOG_SCAN_H_

#include <cstdint>
#include <string_view>

#include "bulletins/activity_counters.h"
#include "text/text_matcher.h"

namespace kestrel {

// The texts that the caller log pass looks for itself.
enum class PassText { kCallerRecord, kUpload, kNewUser };

// What one scan found in a line: every rule text and every pass text.
// The texts that the pass and the tally ask about have the first bits of
// the scan, so that asking costs no more than a test of a bit.
class LogLineScan {
 public:
  // The bits of the pass's texts (in the order of PassText) and of the
  // two download texts.
  static constexpr TextMask kDownloadBit = TextMask{1} << 3;
  static constexpr TextMask kMarkedDownloadBit = TextMask{1} << 4;

  explicit LogLineScan(TextMask found) : found_(found) {}
  bool holds(PassText text) const { return ((found_ >> static_cast<unsigned>(text)) & 1) != 0; }
  // The line holds "  Downloaded ".
  bool isDownloadLine() const { return (found_ & kDownloadBit) != 0; }
  // The line holds "  Downloaded >> ".
  bool isMarkedDownloadLine() const { return (found_ & kMarkedDownloadBit) != 0; }
  TextMask found() const { return found_; }

 private:
  TextMask found_;
};

// The matcher of every text that a scan looks for, built while the
// program starts.
extern const TextMatcher& kLogTextMatcher;

// One pass over the line finds all the texts at once: inline, as every
// line of a log is scanned.
inline LogLineScan scanLogLine(std::string_view line) {
  return LogLineScan(kLogTextMatcher.find(line));
}

// Raises counters by the rules that the scanned line meets.
void raiseCounters(ActivityCounters& counters, LogLineScan scan);
// The same for that many lines, each holding what scan found, when no
// counter can reach a limit on the way (RuleCounts makes sure of it):
// each rule's change times the lines, in one step.
void raiseCountersBy(ActivityCounters& counters, LogLineScan scan, uint32_t lines);
// Every text that a rule asks for: a line holding none of them raises no
// counter.
TextMask ruleTexts();
// The most that the rules of one line can change one counter by.
int32_t mostChangeOfALine();

}  // namespace kestrel

#endif
