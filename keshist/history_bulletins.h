// The history bulletins of keshist: their figures read from the history
// and drawn by bulletins/ (top_list_text.h, activity_text.h).
//
// Each covers the period of its kind that holds the day of the last run
// the history recorded: the week (Monday to Sunday), the month, the year,
// or all time, shown from its first day to that day (all time: from the
// first to the last day with a call). The activity bulletin charts the 14
// days up to that day and totals the period below.
#ifndef KESTREL_KESHIST_HISTORY_BULLETINS_H_
#define KESTREL_KESHIST_HISTORY_BULLETINS_H_

#include <optional>
#include <string>
#include <string_view>

#include "bulletins/history_box.h"
#include "history/history_database.h"

namespace kestrel {

enum class HistoryBulletin { kTopDownloads, kTopCallers, kTopUploaders, kActivity };

// "top-downloads", "top-callers", "top-uploaders", "activity".
std::optional<HistoryBulletin> historyBulletinNamed(std::string_view name);

struct BulletinTexts {
  std::string ansi;
  std::string plain;  // both with "\n" for each line end
};

// Both forms of bulletin over the period of kind. A history without a
// run has no day to draw from: a failure naming the file, as a query's
// failure is.
HistoryStatus makeHistoryBulletin(HistoryDatabase& history, HistoryBulletin bulletin,
                                  HistoryPeriodKind kind, BulletinTexts& texts);

}  // namespace kestrel

#endif
