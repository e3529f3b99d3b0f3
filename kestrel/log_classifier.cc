#include "kestrel/log_classifier.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "kestrel/download_tally.h"
#include "kestrel/run_state.h"
#include "common/saturating.h"

namespace kestrel {
namespace {

using AC = ActivityCounters;

// clang-format off
constexpr std::array<ClassifierRule, 41> kRules = {{
    /*  1 */ {"Non-Public msg entered at", "", &AC::privateMessages, +1},
    /*  2 */ {" Public msg entered at", "", &AC::publicMessages, +1},
    /*  3 */ {"Message deleted at", "", &AC::messagesDeleted, +1},
    /*  4 */ {"Comment left for Sysop at ", "", &AC::sysopComments, +1},
    /*  5 */ {"LAKOTA used at", "", &AC::lakotaUses, +1},
    /*  6 */ {"Special message sent and erased!", "", &AC::specialMessages, +1},
    /*  7 */ {"300 bps.", "", &AC::connects300, +1},
    /*  8 */ {"1200 bps.", "", &AC::connects1200, +1},
    /*  9 */ {"2400 bps.", "", &AC::connects2400, +1},
    /* 10 */ {"4800 bps.", "", &AC::connects4800, +1},
    /* 11 */ {"9600 bps.", "", &AC::connects9600, +1},
    /* 12 */ {"7200 bps.", "", &AC::connects7200, +1},
    /* 13 */ {"14400 bps.", "", &AC::connects14400, +1},
    /* 14 */ {"19200 bps.", "", &AC::connects19200, +1},
    /* 15 */ {"38400 bps.", "", &AC::connects38400, +1},
    /* 16 */ {"57600 bps.", "", &AC::connects57600, +1},
    /* 17 */ {"Error Correction Connection.", "", &AC::errorCorrectionConnects, +1},
    /* 18 */ {"Door Bulletin No.", "", &AC::doorBulletinsRead, +1},
    /* 19 */ {"Executed Door", "", &AC::doorsEntered, +1},
    /* 20 */ {"Improper return from door at", "", &AC::droppedCarriers, +1},
    /* 21 */ {"EXTENSION", "", &AC::menuExtensions, +1},
    /* 22 */ {"  SFEXTEND - ", " Entered At ", &AC::menuExtensions, +1},
    /* 23 */ {"  SFExtend - ", " Entered At ", &AC::menuExtensions, +1},
    /* 24 */ {"ANSI Color Graphics Selected.", "", &AC::ansiUsers, +1},
    /* 25 */ {"Requested CHAT at", "", &AC::chatRequests, +1},
    /* 26 */ {"  Bulletin No. ", "", &AC::mainBulletinsRead, +1},
    /* 27 */ {"No activity log off at", "", &AC::noActivityLogoffs, +1},
    /* 28 */ {"Changed password at", "", &AC::passwordChanges, +1},
    /* 29 */ {"Incorrect password at ", "", &AC::passwordFailures, +1},
    /* 30 */ {"  Downloaded ", "", &AC::filesDownloaded, +1},
    /* 31 */ {"  Downloaded >> ", "", &AC::filesDownloaded, -1},
    /* 32 */ {"External file transfer at ", "", &AC::externalProtocols, +1},
    /* 33 */ {" added to BBS listing at ", "", &AC::bbsNumbersAdded, +1},
    /* 34 */ {"Security level changed per U/D ratio breech.", "", &AC::ratioBreeches, +1},
    /* 35 */ {"Security level changed per U/D ratio correction.", "", &AC::ratioCorrections, +1},
    /* 36 */ {" - Net-Mail - ", "", &AC::netMailEntered, +1},
    /* 37 */ {" (NC) at ", "", &AC::freeDownloads, +1},
    /* 38 */ {"Batch transfer invoked at ", "", &AC::batchProtocols, +1},
    /* 39 */ {"FOR SYSOP ONLY at ", "", &AC::sysopUploads, +1},
    /* 40 */ {"  LOCAL LOG ON", "", &AC::localLogons, +1},
    /* 41 */ {"Changed phone number (OLD #", "", &AC::phoneChanges, +1},
}};
// clang-format on

// The line that goes to the download tally.
constexpr std::string_view kDownloadText = "  Downloaded ";
// The pass's own texts, in the order of PassText.
constexpr std::array<std::string_view, 3> kPassTexts = {"CALLER #", "Uploaded", "NEW USER ADDED"};

// Every text of the rules and of the pass, each once, in one matcher;
// each rule and pass text as the set of matcher bits it needs.
class Classifier {
 public:
  Classifier() {
    for (size_t i = 0; i < kRules.size(); ++i) {
      const ClassifierRule& rule = kRules[i];
      const TextMask first = bitOf(rule.text);
      TextMask need = first;
      if (!rule.alsoText.empty()) need |= bitOf(rule.alsoText);
      ruleNeeds_.push_back(need);
      ruleOfText_[static_cast<size_t>(std::countr_zero(first))] = i;
      (rule.change < 0 ? loweringTexts_ : raisingTexts_) |= first;
    }
    downloadBit_ = bitOf(kDownloadText);
    for (size_t i = 0; i < kPassTexts.size(); ++i) passBits_[i] = bitOf(kPassTexts[i]);
    matcher_ = std::make_unique<TextMatcher>(texts_);
  }

  TextMask find(std::string_view line) const { return matcher_->find(line); }
  TextMask passBit(PassText text) const { return passBits_[static_cast<size_t>(text)]; }
  TextMask downloadBit() const { return downloadBit_; }

  // The rules whose first text the line holds are met when their second
  // text is there too. Each rule's first text is its own, so the rules
  // are found from the bits alone. A lowering rule is applied before the
  // raising ones of its line, so that a counter held at its limit comes
  // out right.
  void raiseCounters(ActivityCounters& counters, TextMask found) const {
    applyRules(counters, found, found & loweringTexts_);
    applyRules(counters, found, found & raisingTexts_);
  }

 private:
  void applyRules(ActivityCounters& counters, TextMask found, TextMask firstTexts) const {
    for (; firstTexts != 0; firstTexts &= firstTexts - 1) {
      const size_t rule = ruleOfText_[static_cast<size_t>(std::countr_zero(firstTexts))];
      if ((found & ruleNeeds_[rule]) == ruleNeeds_[rule])
        addSaturating(counters.*kRules[rule].counter, kRules[rule].change);
    }
  }

  TextMask bitOf(std::string_view text) {
    auto at = std::find(texts_.begin(), texts_.end(), text);
    if (at == texts_.end()) at = texts_.insert(texts_.end(), std::string(text));
    return TextMask{1} << (at - texts_.begin());
  }

  std::vector<std::string> texts_;
  std::vector<TextMask> ruleNeeds_;
  std::array<size_t, TextMatcher::kMaxTexts> ruleOfText_{};
  TextMask loweringTexts_ = 0;
  TextMask raisingTexts_ = 0;
  std::array<TextMask, kPassTexts.size()> passBits_{};
  TextMask downloadBit_ = 0;
  std::unique_ptr<TextMatcher> matcher_;
};

// Built while the program starts, before any line is read; a namespace
// object spares every line the guard of a function-local one.
const Classifier kClassifier;

}  // namespace

std::span<const ClassifierRule> classifierRules() { return kRules; }

bool LogLineScan::holds(PassText text) const { return (found_ & kClassifier.passBit(text)) != 0; }

LogLineScan scanLogLine(std::string_view line) { return LogLineScan(kClassifier.find(line)); }

void classifyLogLine(RunState& state, std::string_view line) {
  classifyLogLine(state, line, scanLogLine(line));
}

void classifyLogLine(RunState& state, std::string_view line, const LogLineScan& scan) {
  const bool statisticsOn = state.ansiStatistics != nullptr || state.plainStatistics != nullptr;
  const bool downloadsOn = state.ansiDownloadsOn || state.plainDownloadsOn;
  if (downloadsOn && (scan.found() & kClassifier.downloadBit()) != 0)
    tallyDownloadLine(state, line);
  if (statisticsOn) kClassifier.raiseCounters(state.counters, scan.found());
}

}  // namespace kestrel
