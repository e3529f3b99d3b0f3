// What one run took from the caller log, as the history keeps it: the
// run itself, each call, and what the calls did.
#ifndef KESTREL_HISTORY_RUN_RECORD_H_
#define KESTREL_HISTORY_RUN_RECORD_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrel {

// Where the run began in the caller log.
enum class RecordedResumeRule : uint8_t {
  kFirstRun = 1,     // no tally yet: the log from its start
  kSameLog = 2,      // the same log, grown, from the stored position
  kReplacedLog = 3,  // another log than last time, from its start
  kMarker = 4,       // after the caller of the resume marker
  kHistory = 5,      // marker and position lost: after the last recorded run
  kImport = 6,       // a past log brought in by keshist import
};

// The rule's name as the runs table holds it ("first-run", "same-log",
// "replaced-log", "marker", "history", "import"); empty for a value that
// is no rule.
std::string_view resumeRuleName(RecordedResumeRule rule);
std::optional<RecordedResumeRule> resumeRuleFromValue(uint8_t value);

// The call an event belongs to: an index into RunRecord::calls, or kNoCall
// for the lines before the run's first caller record.
inline constexpr int32_t kNoCall = -1;

struct RecordedCall {
  std::string callerText;  // the caller number as the log writes it
  int64_t callerNumber = 0;
  std::string userName;  // bytes of the log
  std::string date;      // YYYY-MM-DD
  std::string time;      // HH:MM as the log writes it, or empty
  bool operator==(const RecordedCall&) const = default;
};

// Every event carries its day: the call's, or for the lines before the
// run's first caller record (whose call is kNoCall) the day of the call
// they go on from, or the run's.
struct RecordedNewUser {
  int32_t call = kNoCall;
  std::string date;
  bool operator==(const RecordedNewUser&) const = default;
};

struct RecordedUpload {
  int32_t call = kNoCall;
  std::string date;
  std::string fileName;
  std::string description;
  bool operator==(const RecordedUpload&) const = default;
};

// One download that the tally counted for fileName.
struct RecordedDownload {
  int32_t call = kNoCall;
  std::string date;
  std::string fileName;
  bool marked = false;  // "  Downloaded >> ": counted by the tally, not by the statistics
  bool operator==(const RecordedDownload&) const = default;
};

// An activity counter's change on one day, by the counter's name.
struct RecordedCounter {
  std::string date;
  std::string name;
  int64_t value = 0;
  bool operator==(const RecordedCounter&) const = default;
};

// The net-mail bulletin's figures as the run read them (bytes of the log).
struct RecordedNetMail {
  std::string lastRunDate;
  std::string lastRunTotal;
  std::string imported;
  std::string rejected;
  std::string routed;
  std::string passedOn;
  bool operator==(const RecordedNetMail&) const = default;
};

struct RunRecord {
  // Unique to this run: recording the same record again changes nothing.
  std::string runKey;
  std::string ranAt;    // local time, YYYY-MM-DD HH:MM:SS
  std::string runDate;  // YYYY-MM-DD; the date of lines before any call
  std::string boardName;
  std::string programVersion;
  RecordedResumeRule resumeRule = RecordedResumeRule::kFirstRun;
  uint64_t logFrom = 0;  // the span of the log the run took, in bytes
  uint64_t logTo = 0;
  uint64_t logSize = 0;
  std::string lastCaller;      // the resume marker the run stored
  std::string resumePosition;  // the resume position's text the run stored
  std::vector<RecordedCall> calls;
  std::vector<RecordedNewUser> newUsers;
  std::vector<RecordedUpload> uploads;
  std::vector<RecordedDownload> downloads;
  std::vector<RecordedCounter> counters;
  std::optional<RecordedNetMail> netMail;
  bool operator==(const RunRecord&) const = default;
};

// The ISO date of a log date "MM-DD-YY", its year by the century rule of
// the host's dates; none for anything else.
std::optional<std::string> isoDateOf(std::string_view logDate);

}  // namespace kestrel

#endif
