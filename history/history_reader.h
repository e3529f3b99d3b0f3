// What the history says, as rows: the figures of each day, week, month or
// year, the most downloaded files and the most frequent callers,
// uploaders and downloaders of a period, and the last run. keshist lists
// them and the web site draws them; both read them through here.
//
// Every query reads one snapshot of the history (a run recorded meanwhile
// is in all of its figures or in none), or, while a reader holds one
// snapshot for several (beginSnapshot), that one; it bounds its period by
// the indexes of the date columns, so its cost follows the period asked
// for, not the length of the history.
#ifndef KESTREL_HISTORY_HISTORY_READER_H_
#define KESTREL_HISTORY_HISTORY_READER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/history_database.h"

namespace kestrel {

enum class Period { kDay, kWeek, kMonth, kYear };

// Days from..to, both included, as ISO dates (YYYY-MM-DD). An empty end
// is open: {} is the whole history.
struct DateRange {
  std::string from;
  std::string to;
  bool operator==(const DateRange&) const = default;
};

// One period's figures. period names it: "2027-01-02" for a day, the
// Monday that begins it for a week ("2026-12-28"), "2027-01" for a month,
// "2027" for a year. Counts of the activity counters are the names below.
struct PeriodFigures {
  std::string period;
  int64_t callers = 0;
  int64_t newUsers = 0;
  int64_t uploads = 0;
  int64_t downloads = 0;        // every download the tally counted
  int64_t messages = 0;         // private and public messages entered
  int64_t timeOuts = 0;         // logged off for no activity
  int64_t droppedCarriers = 0;  // improper returns from a door
  int64_t doors = 0;            // doors entered
  int64_t pages = 0;            // chat requests (the sysop paged)
  bool operator==(const PeriodFigures&) const = default;
};

// The activity counters behind the figures, by the names that kestrel
// records them under (the names of bulletins/activity_counters.h).
inline constexpr std::string_view kPrivateMessagesCounter = "privateMessages";
inline constexpr std::string_view kPublicMessagesCounter = "publicMessages";
inline constexpr std::string_view kTimeOutsCounter = "noActivityLogoffs";
inline constexpr std::string_view kDroppedCarriersCounter = "droppedCarriers";
inline constexpr std::string_view kDoorsCounter = "doorsEntered";
inline constexpr std::string_view kPagesCounter = "chatRequests";

// Numbered as the history's top_totals numbers its lists.
enum class TopList {
  kFiles = 0,        // file names by downloads
  kCallers = 1,      // user names by calls
  kUploaders = 2,    // user names by uploads
  kDownloaders = 3,  // user names by downloads
};

// One place of a top list: a name as the log holds it (code page 437) and
// its count. Equal counts are ordered by name, byte by byte.
struct TopRow {
  std::string name;
  int64_t count = 0;
  bool operator==(const TopRow&) const = default;
};

// The last run the history recorded.
struct RunSummary {
  std::string ranAt;  // YYYY-MM-DD HH:MM:SS, local time
  std::string runDate;
  std::string boardName;  // code page 437
  std::string programVersion;
  std::string resumeRule;
  uint64_t logFrom = 0;
  uint64_t logTo = 0;
  uint64_t logSize = 0;
  std::string lastCaller;
  std::string resumePosition;
};

using DayRows = std::function<void(const PeriodFigures&)>;

class HistoryReader {
 public:
  explicit HistoryReader(HistoryDatabase& history) : history_(history) {}
  // Ends the snapshot it holds, if any.
  ~HistoryReader();
  HistoryReader(const HistoryReader&) = delete;
  HistoryReader& operator=(const HistoryReader&) = delete;

  // From here to endSnapshot (or the reader's end) every query reads the
  // one snapshot that the first of them takes: a run recorded meanwhile
  // is in none of them, so that what they show together is one committed
  // state of the history.
  HistoryStatus beginSnapshot();
  void endSnapshot();

  // One row for each period of range that has any call or event, oldest
  // first.
  HistoryStatus periodFigures(Period period, const DateRange& range,
                              std::vector<PeriodFigures>& rows);
  // The same rows for the days of range, each handed to each as it is
  // read: one pass in date order, however long the range, that holds one
  // day at a time.
  HistoryStatus eachDay(const DateRange& range, const DayRows& each);
  // The figures of the whole range in one row (period empty; zeros when
  // nothing happened).
  HistoryStatus totals(const DateRange& range, PeriodFigures& total);
  // The first limit places of list in range (limit 0: every place).
  HistoryStatus top(TopList list, const DateRange& range, size_t limit, std::vector<TopRow>& rows);
  // None in an empty history.
  HistoryStatus lastRun(std::optional<RunSummary>& run);
  // How many runs the history holds.
  HistoryStatus runCount(int64_t& count);
  // The first day that holds a call or an event (the earliest call date
  // or run date); none in an empty history. Read from the date indexes.
  HistoryStatus firstDay(std::optional<std::string>& day);
  // The lowest caller number of any recorded call; none without calls.
  HistoryStatus lowestCallerNumber(std::optional<int64_t>& number);

 private:
  HistoryStatus figures(int periodKind, const DateRange& range, std::vector<PeriodFigures>& rows);
  HistoryStatus outcome();
  HistoryDatabase& history_;
  bool snapshotHeld_ = false;
  // The top list of one month, year or all time, prepared once for every
  // period a reader asks for (the site asks for hundreds).
  std::optional<SqliteStatement> periodTop_;
};

// A valid calendar date written YYYY-MM-DD; none for anything else.
std::optional<std::string> parseIsoDate(std::string_view text);

// The range of one day, of the week (Monday to Sunday) that holds a day,
// of a month "YYYY-MM" and of a year "YYYY"; none when the text is no
// such date.
std::optional<DateRange> dayRange(std::string_view day);
std::optional<DateRange> weekRange(std::string_view day);
std::optional<DateRange> monthRange(std::string_view month);
std::optional<DateRange> yearRange(std::string_view year);

}  // namespace kestrel

#endif
