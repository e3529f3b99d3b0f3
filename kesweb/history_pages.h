// The history pages of the site: days (the last 60), weeks, months and
// years, each with a bar chart of every figure and the same figures as a
// table; and the top files, callers, uploaders and downloaders of every
// month, every year and all time. Every page is written as its rows come
// from the history, so a page holds one row at a time.
#ifndef KESTREL_KESWEB_HISTORY_PAGES_H_
#define KESTREL_KESWEB_HISTORY_PAGES_H_

#include <functional>
#include <string>
#include <string_view>

#include "kesweb/history_source.h"
#include "render/row_sink.h"

namespace kestrel {

inline constexpr int kShownDays = 60;
inline constexpr int kTopListLength = 20;

// What the pages need besides the history: the BBS name as HTML, whether
// caller names are left out, and, when the history cannot be read, the
// sentence that says so (then history is null).
struct HistoryPageSetting {
  std::string boardHtml;
  bool callerNames = true;
  std::string unavailable;
};

// Makes one page of the site by its file name: body writes the page to
// the TextOut it is given. A page that cannot be written is the site's
// failure, which its maker remembers.
using PageBody = std::function<void(const TextOut&)>;
using PageMaker = std::function<void(const std::string& name, const PageBody& body)>;

// The period pages: days.html, weeks.html, months.html, years.html.
void writePeriodPages(HistorySource* history, const HistoryPageSetting& setting,
                      const PageMaker& make);
// top-all.html, with links to one page for each year and month.
void writeTopPages(HistorySource* history, const HistoryPageSetting& setting,
                   const PageMaker& make);

// The list item that links the top lists of a month or a year ("2027-03").
std::string topPageItem(TopPeriod period);

// One row of figures as table cells, for the index too.
std::string figureCells(const PeriodFigures& figures);
// The header row of a figures table whose first column is `first`.
std::string figureHeader(std::string_view first);

}  // namespace kestrel

#endif
