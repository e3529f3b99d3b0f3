/*
 * Writes the site's front page from top to bottom through one text sink. The figures and the links
 * to top lists are read from the history while the page is being written, whereas the last run
 * time and the bulletin entries come ready in IndexContent. The history may be null: the figures
 * section then carries the reason and the top links are left out. A failed read leaves a note on
 * the page and does not stop the rest.
 */
#include "kesweb/index_page.h"

#include "kesweb/page_frame.h"
#include "kesweb/web_text.h"

namespace kestrel {
namespace {

struct Current {
  Period kind;
  const char* name;
};

// The order here is the order of the table's rows.
constexpr Current kCurrent[] = {
    {Period::kDay, "Tonight"},
    {Period::kWeek, "This week"},
    {Period::kMonth, "This month"},
};

void writeLastRun(const TextOut& out, const std::string& lastRun) {
  if (lastRun.empty()) {
    out(missingNote("No complete run of the board is known yet."));
    return;
  }
  out("<p class=\"last-run\">Last complete run: <time>" + webText(lastRun) + "</time></p>\n");
}

void writeCurrentFigures(const TextOut& out, HistorySource* history,
                         const HistoryPageSetting& setting) {
  out("<h2>Figures</h2>\n");
  if (history == nullptr) {
    out(missingNote(setting.unavailable));
    return;
  }
  out("<table class=\"figures\">\n<thead>\n" + figureHeader("Period") + "</thead>\n<tbody>\n");
  bool read = true;
  for (const Current& current : kCurrent) {
    // Fresh for each row, so that a failed read cannot repeat the figures of the row before.
    PeriodFigures figures;
    if (!history->latest(current.kind, figures)) read = false;
    out(std::string("<tr><th scope=\"row\">") + current.name + "</th>" + figureCells(figures) +
        "</tr>\n");
  }
  out("</tbody>\n</table>\n");
  // Noted once, after the table is closed, however many of the rows failed.
  if (!read) out(missingNote("The board's history could not be read whole."));
}

// A bulletin left out gets its title without a link, since no page is written for it.
std::string bulletinItem(const IndexBulletin& item) {
  if (!item.published) {
    return std::string("<li>") + item.bulletin->title +
           ": not published, as it shows caller names</li>\n";
  }
  std::string line =
      std::string("<li><a href=\"") + item.bulletin->page + "\">" + item.bulletin->title + "</a>";
  if (!item.note.empty()) line += " (" + item.note + ")";
  return line + "</li>\n";
}

// Every month's and year's top lists, linked from here as well as from
// the top lists of all time.
void writeTopLinks(const TextOut& out, HistorySource* history) {
  if (history == nullptr) return;
  // The heading and list open with the first period, so a history without periods leaves no empty
  // list. The same flag closes the list, even when the walk fails partway.
  bool listed = false;
  const bool read = history->topPeriods([&](const TopPeriod& period) {
    if (!listed) out("<h2>Top lists by period</h2>\n<ul class=\"periods\">\n");
    listed = true;
    out(topPageItem(period));
  });
  if (listed) out("</ul>\n");
  if (!read) out(missingNote("The board's history could not be read whole."));
}

// Takes no history: the links to the history pages are written even when it could not be opened.
void writeLinks(const TextOut& out, const IndexContent& content) {
  out("<h2>Bulletins</h2>\n<ul class=\"pages\">\n");
  for (const IndexBulletin& item : content.bulletins) out(bulletinItem(item));
  out("</ul>\n<h2>History</h2>\n<ul class=\"pages\">\n"
      "<li><a href=\"days.html\">The last 60 days</a></li>\n"
      "<li><a href=\"weeks.html\">Weeks</a></li>\n"
      "<li><a href=\"months.html\">Months</a></li>\n"
      "<li><a href=\"years.html\">Years</a></li>\n"
      "<li><a href=\"top-all.html\">Top lists</a>: of all time, of every year and month</li>\n"
      "</ul>\n");
}

}  // namespace

void writeIndexPage(const TextOut& out, HistorySource* history, const HistoryPageSetting& setting,
                    const IndexContent& content) {
  writePageHead(out, setting.boardHtml, setting.boardHtml);
  writeLastRun(out, content.lastRun);
  writeCurrentFigures(out, history, setting);
  writeLinks(out, content);
  writeTopLinks(out, history);
  writePageTail(out);
}

}  // namespace kestrel
