// What the site shows of the board's history, as the pages ask for it:
// figures by period (history/'s PeriodFigures) and top lists, each handed
// over row by row so that a page holds a bounded number of rows however
// long the history is.
#ifndef KESTREL_KESWEB_HISTORY_SOURCE_H_
#define KESTREL_KESWEB_HISTORY_SOURCE_H_

#include <functional>
#include <string>

#include "history/history_reader.h"

namespace kestrel {

// A month (year and month), a year (month 0) or all time (year 0).
struct TopPeriod {
  int year = 0;
  int month = 0;
};

using PeriodRows = std::function<void(const PeriodFigures&)>;
using TopRows = std::function<void(const TopRow&)>;
using PeriodList = std::function<void(const TopPeriod&)>;

class HistorySource {
 public:
  virtual ~HistorySource() = default;
  // The time of the last complete run recorded, "YYYY-MM-DD HH:MM:SS";
  // empty when none is.
  virtual std::string lastRunTime() = 0;
  // The periods of one kind, oldest first. Days: the last `lastDays`
  // days up to the last one with a call or an event; the other kinds:
  // every one. Each method is true when it read its rows whole.
  virtual bool periods(Period kind, int lastDays, const PeriodRows& each) = 0;
  // The period of one kind that holds the last day with a call or an
  // event (for a run in the small hours, the night before it).
  virtual bool latest(Period kind, PeriodFigures& figures) = 0;
  // Every month and every year that holds a run, oldest first.
  virtual bool topPeriods(const PeriodList& each) = 0;
  // The first `limit` entries of a top list, the largest count first.
  virtual bool top(TopList kind, TopPeriod period, int limit, const TopRows& each) = 0;
};

}  // namespace kestrel

#endif
