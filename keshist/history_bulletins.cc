/*
 * Draws a history bulletin in three steps. The last recorded run gives the board's name and the
 * day to draw from, so the clock plays no part; that day and the kind of period give the date
 * range; queries over the range give the figures, which are drawn once in each form. Each step
 * hands back a HistoryStatus, and the first failure ends the work before either text is set.
 */
#include "keshist/history_bulletins.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <vector>

#include "bulletins/activity_text.h"
#include "bulletins/top_list_text.h"
#include "history/history_reader.h"
#include "history/iso_date.h"
#include "text/saturating.h"

namespace kestrel {
namespace {

using std::chrono::days;
using std::chrono::sys_days;
using std::chrono::year_month_day;

// The bulletin command accepts a fixed list of these names and dereferences the lookup's result,
// so a name added there needs a row here.
constexpr struct {
  std::string_view name;
  HistoryBulletin bulletin;
} kBulletins[] = {{"top-downloads", HistoryBulletin::kTopDownloads},
                  {"top-callers", HistoryBulletin::kTopCallers},
                  {"top-uploaders", HistoryBulletin::kTopUploaders},
                  {"activity", HistoryBulletin::kActivity}};

// The history's dates are valid YYYY-MM-DD by its own checks.
sys_days dayOf(const std::string& isoText) { return sys_days(days(*dayNumber(isoText))); }
std::string isoOf(sys_days day) { return isoDateOfDayNumber(day.time_since_epoch().count()); }

// What every bulletin is drawn from: the board and the day of the last run.
struct LastNight {
  std::string bbsName;
  sys_days day;
};

// The period's range for the queries, and its days for the heading.
struct ChosenPeriod {
  // May run past the last run's day; shown never does, except for all time, which takes the
  // recorded days.
  DateRange range;
  HistoryPeriod shown;
};

// The first and the last day with a call or an event, none without.
HistoryStatus recordedDays(HistoryReader& reader, std::optional<DateRange>& span) {
  std::vector<PeriodFigures> years;
  // The yearly rows find the two ends, so only the first and the last year are then read day by
  // day, however long the history is.
  if (HistoryStatus s = reader.periodFigures(Period::kYear, {}, years); !s.isOk()) return s;
  if (years.empty()) return HistoryStatus::ok();
  std::vector<PeriodFigures> first, last;
  if (HistoryStatus s = reader.periodFigures(Period::kDay, *yearRange(years.front().period), first);
      !s.isOk())
    return s;
  if (HistoryStatus s = reader.periodFigures(Period::kDay, *yearRange(years.back().period), last);
      !s.isOk())
    return s;
  // Relies on rows in ascending order, and on a year with a row having at least one day with a
  // row.
  span = DateRange{first.front().period, last.back().period};
  return HistoryStatus::ok();
}

// Cuts the ISO day to what each range helper takes: "2000-01-03" becomes "2000-01" for the month
// and "2000" for the year. All time gets the default range.
std::optional<DateRange> rangeHolding(HistoryPeriodKind kind, const std::string& day) {
  switch (kind) {
    case HistoryPeriodKind::kWeek:
      return weekRange(day);
    case HistoryPeriodKind::kMonth:
      return monthRange(day.substr(0, 7));
    case HistoryPeriodKind::kYear:
      return yearRange(day.substr(0, 4));
    case HistoryPeriodKind::kAllTime:
      break;
  }
  return DateRange{};
}

HistoryStatus choosePeriod(HistoryReader& reader, HistoryPeriodKind kind, const LastNight& night,
                           ChosenPeriod& chosen) {
  const std::string today = isoOf(night.day);
  chosen.range = *rangeHolding(kind, today);
  // ISO dates sort as text in date order, so min picks the earlier day: for a last run on
  // 2000-01-03 the month is shown as 1 to 3 January, not to the 31st.
  DateRange shown{chosen.range.from, std::min(chosen.range.to, today)};
  // All time has no calendar bounds to show, so the heading takes the recorded days, or the last
  // run's day alone when there are none. The range for the queries stays the default one.
  if (kind == HistoryPeriodKind::kAllTime) {
    std::optional<DateRange> span;
    if (HistoryStatus s = recordedDays(reader, span); !s.isOk()) return s;
    shown = span.value_or(DateRange{today, today});
  }
  chosen.shown = {kind, year_month_day(dayOf(shown.from)), year_month_day(dayOf(shown.to))};
  return HistoryStatus::ok();
}

HistoryStatus lastNightOf(HistoryDatabase& history, HistoryReader& reader, LastNight& night) {
  std::optional<RunSummary> run;
  if (HistoryStatus s = reader.lastRun(run); !s.isOk()) return s;
  if (!run) {
    return HistoryStatus::failure(HistoryStatus::Kind::kFailed, history.path(),
                                  "no run recorded yet, so no bulletin to draw");
  }
  // dayOf dereferences the parsed date, so text that does not parse has to end here, reported as
  // damage.
  if (!dayNumber(run->runDate)) {
    return HistoryStatus::failure(HistoryStatus::Kind::kDamaged, history.path(),
                                  "the last run's date \"" + run->runDate + "\" is no date");
  }
  night = {run->boardName, dayOf(run->runDate)};
  return HistoryStatus::ok();
}

struct TopListOf {
  TopList query;
  TopListBulletin text;
  // Selects the figure that the heading totals; drawTopList applies it to the period's
  // PeriodFigures.
  int64_t PeriodFigures::*total;
};

// makeHistoryBulletin draws the activity bulletin before it gets here; kActivity is listed only to
// complete the switch and would give the downloads list.
TopListOf topListOf(HistoryBulletin bulletin) {
  switch (bulletin) {
    case HistoryBulletin::kTopCallers:
      return {TopList::kCallers, TopListBulletin::kCallers, &PeriodFigures::callers};
    case HistoryBulletin::kTopUploaders:
      return {TopList::kUploaders, TopListBulletin::kUploaders, &PeriodFigures::uploads};
    case HistoryBulletin::kTopDownloads:
    case HistoryBulletin::kActivity:
      break;
  }
  return {TopList::kFiles, TopListBulletin::kDownloads, &PeriodFigures::downloads};
}

HistoryStatus drawTopList(HistoryReader& reader, const TopListOf& list, const LastNight& night,
                          const ChosenPeriod& period, BulletinTexts& texts) {
  std::vector<TopRow> rows;
  PeriodFigures total;
  if (HistoryStatus s = reader.top(list.query, period.range, kTopListRows, rows); !s.isOk())
    return s;
  // Asked for separately because the rows stop at kTopListRows, while the heading's total covers
  // the whole period.
  if (HistoryStatus s = reader.totals(period.range, total); !s.isOk()) return s;
  std::vector<RankedName> ranked;
  // The bulletins take 32-bit counts, so a larger one is held at the limit, 2147483647, instead of
  // wrapping to a wrong or negative figure.
  for (const TopRow& row : rows) ranked.push_back({row.name, clampTo<int32_t>(row.count)});
  const TopListHeading heading{night.bbsName, period.shown, clampTo<int32_t>(total.*list.total)};
  texts.ansi = topListBulletinText(BulletinForm::kAnsi, list.text, heading, ranked);
  texts.plain = topListBulletinText(BulletinForm::kPlain, list.text, heading, ranked);
  return HistoryStatus::ok();
}

// The 14 days up to the last run's, a day without a call as zeros.
HistoryStatus lastFortnight(HistoryReader& reader, sys_days last,
                            std::array<DayActivity, kActivityDays>& fortnight) {
  // Both ends count, hence the minus one: 14 days ending on 2000-01-03 start on 1999-12-21.
  const sys_days first = last - days(kActivityDays - 1);
  std::vector<PeriodFigures> rows;
  if (HistoryStatus s = reader.periodFigures(Period::kDay, {isoOf(first), isoOf(last)}, rows);
      !s.isOk())
    return s;
  // Points into rows, which must stay unchanged while the map is in use.
  std::map<std::string, const PeriodFigures*> byDay;
  for (const PeriodFigures& row : rows) byDay[row.period] = &row;
  for (size_t i = 0; i < kActivityDays; ++i) {
    const sys_days day = first + days(i);
    const auto found = byDay.find(isoOf(day));
    // Set before the lookup, so a day without a row still has its date and zeros in the chart.
    fortnight[i] = {year_month_day(day), 0, 0};
    if (found == byDay.end()) continue;
    fortnight[i].callers = clampTo<int32_t>(found->second->callers);
    fortnight[i].downloads = clampTo<int32_t>(found->second->downloads);
  }
  return HistoryStatus::ok();
}

HistoryStatus drawActivity(HistoryReader& reader, const LastNight& night,
                           const ChosenPeriod& period, BulletinTexts& texts) {
  std::array<DayActivity, kActivityDays> fortnight;
  PeriodFigures total;
  if (HistoryStatus s = lastFortnight(reader, night.day, fortnight); !s.isOk()) return s;
  if (HistoryStatus s = reader.totals(period.range, total); !s.isOk()) return s;
  // The totals follow the chosen period and the chart does not: for the week of Monday 2000-01-03
  // they cover that day alone, beside a chart of 14 days.
  const ActivityTotals totals{period.shown.kind, clampTo<int32_t>(total.callers),
                              clampTo<int32_t>(total.downloads)};
  texts.ansi = activityBulletinText(BulletinForm::kAnsi, night.bbsName, fortnight, totals);
  texts.plain = activityBulletinText(BulletinForm::kPlain, night.bbsName, fortnight, totals);
  return HistoryStatus::ok();
}

}  // namespace

// The match is exact, case included; any other name gives none.
std::optional<HistoryBulletin> historyBulletinNamed(std::string_view name) {
  for (const auto& b : kBulletins) {
    if (b.name == name) return b.bulletin;
  }
  return std::nullopt;
}

HistoryStatus makeHistoryBulletin(HistoryDatabase& history, HistoryBulletin bulletin,
                                  HistoryPeriodKind kind, BulletinTexts& texts) {
  HistoryReader reader(history);
  LastNight night;
  ChosenPeriod period;
  // Has to come first: the period and the fortnight are both reckoned from night.day.
  if (HistoryStatus s = lastNightOf(history, reader, night); !s.isOk()) return s;
  if (HistoryStatus s = choosePeriod(reader, kind, night, period); !s.isOk()) return s;
  if (bulletin == HistoryBulletin::kActivity) return drawActivity(reader, night, period, texts);
  return drawTopList(reader, topListOf(bulletin), night, period, texts);
}

}  // namespace kestrel
