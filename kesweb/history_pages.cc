/*
 * Builds the site's history pages: each is a file name and a body handed to the PageMaker, and the
 * body writes HTML as the HistorySource calls back with rows. A period page goes over its rows
 * several times, once to measure them, once for each chart and once for the table. The top lists
 * are written for each period first and then for all time. A failed read travels up as false and
 * ends as a note on a page, so the page still gets its tail.
 */
#include "kesweb/history_pages.h"

#include <algorithm>
#include <array>

#include "kesweb/page_frame.h"
#include "kesweb/site_names.h"
#include "kesweb/svg_chart.h"
#include "kesweb/web_text.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

constexpr const char* kReadFailure = "The board's history could not be read whole.";

struct PeriodPage {
  Period kind;
  const char* file;
  const char* title;
  const char* column;  // the table's first heading
  const char* unit;    // "by day"
};

// The first title spells out 60 in words of its own, so it has to change together with kShownDays.
constexpr PeriodPage kPeriodPages[] = {
    {Period::kDay, "days.html", "The last 60 days", "Day", "by day"},
    {Period::kWeek, "weeks.html", "Weeks", "Week from", "by week"},
    {Period::kMonth, "months.html", "Months", "Month", "by month"},
    {Period::kYear, "years.html", "Years", "Year", "by year"},
};

struct Figure {
  const char* name;
  int64_t PeriodFigures::*value;
};

// The order here is the order of the charts, the header cells and the table cells alike. A figure
// added here also gets its place in Extent::largest, which takes its size from this array.
constexpr std::array<Figure, 5> kFigures = {{
    {"Callers", &PeriodFigures::callers},
    {"Downloads", &PeriodFigures::downloads},
    {"Uploads", &PeriodFigures::uploads},
    {"New users", &PeriodFigures::newUsers},
    {"Messages", &PeriodFigures::messages},
}};

// What the first pass over the rows finds. A chart is given its number of bars and its largest
// value before its first bar, so these cannot be gathered while it is drawn.
struct Extent {
  int64_t count = 0;
  std::array<int64_t, kFigures.size()> largest{};
  std::string first;
  std::string last;
};

// Only days are limited; the other kinds pass 0. The measuring, chart and table passes all ask
// through here, so that the scale and the count fit the rows drawn later.
int lastDaysOf(Period kind) { return kind == Period::kDay ? kShownDays : 0; }

bool measure(HistorySource& history, Period kind, Extent& extent) {
  return history.periods(kind, lastDaysOf(kind), [&extent](const PeriodFigures& row) {
    if (extent.count++ == 0) extent.first = webText(row.period);
    extent.last = webText(row.period);
    for (size_t i = 0; i < kFigures.size(); ++i) {
      // Starts from 0 and keeps the maximum of each figure by itself: callers of 3, 7 and 5 leave
      // 7, whatever the downloads were on those days.
      extent.largest[i] = std::max(extent.largest[i], row.*kFigures[i].value);
    }
  });
}

bool writeChart(const TextOut& out, HistorySource& history, const PeriodPage& page,
                const Extent& extent, size_t figure) {
  const std::string label = std::string(kFigures[figure].name) + " " + page.unit;
  SvgBarChart chart(out, label, extent.count, extent.largest[figure]);
  const bool read =
      history.periods(page.kind, lastDaysOf(page.kind), [&](const PeriodFigures& row) {
        chart.bar(webText(row.period), row.*kFigures[figure].value);
      });
  // Called after a failed read too, so that the chart is ended before the failure note follows it.
  chart.finish(extent.first, extent.last);
  return read;
}

bool writeTable(const TextOut& out, HistorySource& history, const PeriodPage& page) {
  out("<table class=\"figures\">\n<thead>\n" + figureHeader(page.column) + "</thead>\n<tbody>\n");
  const bool read =
      history.periods(page.kind, lastDaysOf(page.kind), [&](const PeriodFigures& row) {
        out("<tr><th scope=\"row\">" + webText(row.period) + "</th>" + figureCells(row) +
            "</tr>\n");
      });
  out("</tbody>\n</table>\n");
  return read;
}

void writePeriodBody(const TextOut& out, HistorySource& history, const PeriodPage& page) {
  Extent extent;
  bool read = measure(history, page.kind, extent);
  // Only a whole read without rows means an empty history; a failed one falls through to the
  // failure note.
  if (read && extent.count == 0) {
    out(missingNote("The board's history holds no call yet."));
    return;
  }
  // The first failure skips the remaining charts and the table. What is already written stays on
  // the page, with one note after it.
  for (size_t figure = 0; read && figure < kFigures.size(); ++figure) {
    read = writeChart(out, history, page, extent, figure);
  }
  if (read) read = writeTable(out, history, page);
  if (!read) out(missingNote(kReadFailure));
}

struct TopListPage {
  TopList kind;
  const char* title;
  const char* column;
  bool namesCallers;
};

constexpr TopListPage kTopLists[] = {
    {TopList::kFiles, "Top files", "File", false},
    {TopList::kCallers, "Top callers", "Caller", true},
    {TopList::kUploaders, "Top uploaders", "Uploader", true},
    {TopList::kDownloaders, "Top downloaders", "Downloader", true},
};

bool writeTopList(const TextOut& out, HistorySource& history, const TopListPage& list,
                  TopPeriod period) {
  out(std::string("<h2>") + list.title + "</h2>\n<table class=\"top\">\n<thead>\n<tr><th>" +
      list.column + "</th><th>Count</th></tr>\n</thead>\n<tbody>\n");
  int64_t rows = 0;
  const bool read = history.top(list.kind, period, kTopListLength, [&](const TopRow& entry) {
    ++rows;
    out("<tr><td>" + webText(entry.name) + "</td><td>" + std::to_string(entry.count) +
        "</td></tr>\n");
  });
  // Also reached when the read failed before its first row; the caller then adds the failure note
  // below the lists.
  if (rows == 0) out("<tr><td colspan=\"2\">None</td></tr>\n");
  out("</tbody>\n</table>\n");
  return read;
}

std::string periodTitle(TopPeriod period) {
  // Year 0 stands for all time and month 0 for a whole year: {2027, 0} gives "Top lists of 2027",
  // {2027, 3} gives "Top lists of 2027-03". topPageItem relies on the shared beginning of these
  // titles.
  if (period.year == 0) return "Top lists of all time";
  if (period.month == 0) return formatText("Top lists of %04d", period.year);
  return formatText("Top lists of %04d-%02d", period.year, period.month);
}

void writeTopBody(const TextOut& out, HistorySource& history, const HistoryPageSetting& setting,
                  TopPeriod period) {
  bool read = true;
  for (const TopListPage& list : kTopLists) {
    // Skipped before the history is asked, so the names of callers never reach the page.
    if (list.namesCallers && !setting.callerNames) continue;
    // The call stands before "&& read" so that a list is still written after an earlier one has
    // failed.
    read = writeTopList(out, history, list, period) && read;
  }
  if (!setting.callerNames) {
    out(missingNote("Caller names are not published on this site."));
  }
  if (!read) out(missingNote(kReadFailure));
}

void writeTopPage(HistorySource& history, const HistoryPageSetting& setting, const PageMaker& make,
                  TopPeriod period) {
  // The body borrows its surroundings by reference, so make has to run it before it returns.
  make(topPageName(period.year, period.month), [&](const TextOut& out) {
    writePageHead(out, periodTitle(period), setting.boardHtml);
    writeTopBody(out, history, setting, period);
    writePageTail(out);
  });
}

// The page of each month and year, in the history's order.
bool writePeriodTopPages(HistorySource& history, const HistoryPageSetting& setting,
                         const PageMaker& make) {
  // Each page is written from inside this pass, so the history must bear being asked for its top
  // lists while it is still handing out periods.
  return history.topPeriods(
      [&](const TopPeriod& period) { writeTopPage(history, setting, make, period); });
}

void writePeriodLinks(HistorySource& history, const TextOut& out) {
  bool listed = false;
  history.topPeriods([&](const TopPeriod& period) {
    // The heading waits for the first period, so a history without any leaves neither a heading
    // nor an empty list.
    if (!listed) out("<h2>Other periods</h2>\n<ul class=\"periods\">\n");
    listed = true;
    out(topPageItem(period));
  });
  if (listed) out("</ul>\n");
}

}  // namespace

std::string topPageItem(TopPeriod period) {
  // Cuts the title down to its period: "Top lists of 2027-03" is linked as "2027-03". A new
  // wording in periodTitle has to be matched here.
  return "<li><a href=\"" + topPageName(period.year, period.month) + "\">" +
         periodTitle(period).substr(std::string_view("Top lists of ").size()) + "</a></li>\n";
}

// Walks kFigures as figureCells does, which keeps headings and values in the same columns. The
// first heading goes in as given, so it must already be HTML.
std::string figureHeader(std::string_view first) {
  std::string row = "<tr><th scope=\"col\">" + std::string(first) + "</th>";
  for (const Figure& figure : kFigures)
    row += std::string("<th scope=\"col\">") + figure.name + "</th>";
  return row + "</tr>\n";
}

std::string figureCells(const PeriodFigures& figures) {
  std::string cells;
  for (const Figure& figure : kFigures)
    cells += "<td>" + std::to_string(figures.*figure.value) + "</td>";
  return cells;
}

void writePeriodPages(HistorySource* history, const HistoryPageSetting& setting,
                      const PageMaker& make) {
  for (const PeriodPage& page : kPeriodPages) {
    make(page.file, [&](const TextOut& out) {
      writePageHead(out, page.title, setting.boardHtml);
      // Without a history the page is still made under its usual name, holding only the sentence
      // from the setting.
      if (history == nullptr) {
        out(missingNote(setting.unavailable));
      } else {
        writePeriodBody(out, *history, page);
      }
      writePageTail(out);
    });
  }
}

void writeTopPages(HistorySource* history, const HistoryPageSetting& setting,
                   const PageMaker& make) {
  // The months' and years' pages first: the lists of all time are added
  // up from theirs.
  const bool periodsRead = history == nullptr || writePeriodTopPages(*history, setting, make);
  make(topPageName(0, 0), [&](const TextOut& out) {
    writePageHead(out, periodTitle({}), setting.boardHtml);
    if (history == nullptr) {
      out(missingNote(setting.unavailable));
    } else {
      writeTopBody(out, *history, setting, {});
      writePeriodLinks(*history, out);
      // Tells of a failure in the earlier pass over the periods, which may have left some of their
      // pages unmade.
      if (!periodsRead) out(missingNote(kReadFailure));
    }
    writePageTail(out);
  });
}

}  // namespace kestrel
