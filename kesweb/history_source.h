// What the site shows of the board's history, as the pages ask for it:
// figures by period and top lists, each handed over row by row so that a
// page holds one row at a time however long the history is.
#ifndef KESTREL_KESWEB_HISTORY_SOURCE_H_
#define KESTREL_KESWEB_HISTORY_SOURCE_H_

#include <cstdint>
#include <functional>
#include <string>

namespace kestrel {

enum class PeriodKind { kDay, kWeek, kMonth, kYear };

// One period's figures. period: "2027-03-14" for a day, the week's
// Monday for a week, "2027-03" for a month, "2027" for a year.
struct PeriodFigures {
  std::string period;
  int64_t callers = 0;
  int64_t newUsers = 0;
  int64_t uploads = 0;
  int64_t downloads = 0;
  int64_t messages = 0;
};

enum class TopKind { kFiles, kCallers, kUploaders, kDownloaders };

// A file name or a caller name, bytes of the log, and its count.
struct TopEntry {
  std::string name;
  int64_t count = 0;
};

// A month (year and month), a year (month 0) or all time (year 0).
struct TopPeriod {
  int year = 0;
  int month = 0;
};

using PeriodRows = std::function<void(const PeriodFigures&)>;
using TopRows = std::function<void(const TopEntry&)>;
using PeriodList = std::function<void(const TopPeriod&)>;

class HistorySource {
 public:
  virtual ~HistorySource() = default;
  // The time of the last complete run recorded, "YYYY-MM-DD HH:MM:SS";
  // empty when none is.
  virtual std::string lastRunTime() = 0;
  // The periods of one kind, oldest first. Days: the last `lastDays`
  // days up to the last recorded run; the other kinds: every one. Each
  // method is true when it read its rows whole.
  virtual bool periods(PeriodKind kind, int lastDays, const PeriodRows& each) = 0;
  // The period of one kind that holds the last recorded run.
  virtual bool latest(PeriodKind kind, PeriodFigures& figures) = 0;
  // Every month and every year that holds a run, oldest first.
  virtual bool topPeriods(const PeriodList& each) = 0;
  // The first `limit` entries of a top list, the largest count first.
  virtual bool top(TopKind kind, TopPeriod period, int limit, const TopRows& each) = 0;
};

}  // namespace kestrel

#endif
