#include "kesweb/history_reader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "history/history_database.h"
#include "history/history_reader.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

using Rows = std::vector<PeriodFigures>;

// Days in the history's own notation, YYYY-MM-DD; an unreadable text
// is the epoch's day, which no board has.
std::chrono::sys_days dayOf(const std::string& iso) {
  int year = 1970;
  unsigned month = 1;
  unsigned day = 1;
  std::sscanf(iso.c_str(), "%d-%u-%u", &year, &month, &day);
  return std::chrono::sys_days(std::chrono::year(year) / std::chrono::month(month) /
                               std::chrono::day(day));
}

std::string isoOf(std::chrono::sys_days day) {
  const std::chrono::year_month_day date(day);
  return formatText("%04d-%02u-%02u", static_cast<int>(date.year()),
                    static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
}

std::string shiftedDay(const std::string& iso, int days) {
  return isoOf(dayOf(iso) + std::chrono::days(days));
}

DateRange rangeOf(TopPeriod period) {
  if (period.year == 0) return {};
  if (period.month == 0) return yearRange(formatText("%04d", period.year)).value_or(DateRange{});
  return monthRange(formatText("%04d-%02d", period.year, period.month)).value_or(DateRange{});
}

// What a page says of a history it cannot read; never the file's path.
std::string unavailableSentence(const HistoryStatus& status) {
  switch (status.kind()) {
    case HistoryStatus::Kind::kMissing:
      return "The board's history is not available: it has not been recorded yet.";
    case HistoryStatus::Kind::kNotHistory:
      return "The board's history is not available: its file is not a history.";
    case HistoryStatus::Kind::kDamaged:
      return "The board's history is not available: its file is damaged.";
    case HistoryStatus::Kind::kNewerVersion:
      return "The board's history is not available: a later version of the suite wrote it.";
    case HistoryStatus::Kind::kBusy:
      return "The board's history is not available: another program held it too long.";
    default:
      return "The board's history is not available: its file cannot be read.";
  }
}

// The rows of one kind of period, read from the history once and kept in
// a scratch file, so that a page that goes over them several times (for
// its scale, each chart, its table) asks the history once and holds a
// bounded number of rows: a block of them is read, or waits to be
// written, at a time.
class SpilledRows {
 public:
  SpilledRows() : file_(std::tmpfile()) {}
  ~SpilledRows() {
    if (file_ != nullptr) std::fclose(file_);
  }
  SpilledRows(const SpilledRows&) = delete;
  SpilledRows& operator=(const SpilledRows&) = delete;

  void add(const PeriodFigures& row) {
    waiting_.push_back(pack(row));
    if (waiting_.size() == kBlock) flush();
  }
  // Goes over the rows from the first. Each block is read from where the
  // pass left it, so that a pass made from inside another (a row's
  // reader asking again) leaves the outer one whole.
  bool each(const PeriodRows& rows) {
    flush();
    if (file_ == nullptr || failed_) return false;
    std::vector<Packed> block(kBlock);
    for (long at = 0;; at += static_cast<long>(kBlock * sizeof(Packed))) {
      if (std::fseek(file_, at, SEEK_SET) != 0) return false;
      const size_t got = std::fread(block.data(), sizeof(Packed), kBlock, file_);
      if (std::ferror(file_) != 0) return false;
      for (size_t i = 0; i < got; ++i) rows(unpack(block[i]));
      if (got < kBlock) return true;
    }
  }

 private:
  // A period's name is at most a date, "YYYY-MM-DD".
  struct Packed {
    char period[16];
    int64_t figures[9];
  };
  static constexpr size_t kBlock = 64;

  void flush() {
    if (waiting_.empty()) return;
    if (file_ == nullptr || std::fseek(file_, 0, SEEK_END) != 0 ||
        std::fwrite(waiting_.data(), sizeof(Packed), waiting_.size(), file_) != waiting_.size())
      failed_ = true;
    waiting_.clear();
  }
  static Packed pack(const PeriodFigures& row) {
    Packed packed{};
    row.period.copy(packed.period, sizeof packed.period - 1);
    const int64_t values[9] = {row.callers,         row.newUsers, row.uploads,
                               row.downloads,       row.messages, row.timeOuts,
                               row.droppedCarriers, row.doors,    row.pages};
    std::copy(values, values + 9, packed.figures);
    return packed;
  }
  static PeriodFigures unpack(const Packed& packed) {
    const int64_t* v = packed.figures;
    return PeriodFigures{packed.period, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
  }

  std::FILE* file_;
  std::vector<Packed> waiting_;
  bool failed_ = false;
};

// The week, Monday to Sunday, that holds a day (counted by the calendar
// for a text that is no date).
DateRange weekHolding(const std::string& iso) {
  if (std::optional<DateRange> week = weekRange(iso)) return std::move(*week);
  const std::chrono::sys_days day = dayOf(iso);
  const std::chrono::sys_days monday = day - (std::chrono::weekday(day) - std::chrono::Monday);
  return {isoOf(monday), isoOf(monday + std::chrono::days(6))};
}

void addFigures(PeriodFigures& sum, const PeriodFigures& day) {
  sum.callers += day.callers;
  sum.newUsers += day.newUsers;
  sum.uploads += day.uploads;
  sum.downloads += day.downloads;
  sum.messages += day.messages;
  sum.timeOuts += day.timeOuts;
  sum.droppedCarriers += day.droppedCarriers;
  sum.doors += day.doors;
  sum.pages += day.pages;
}

// Days in order added up into their periods (weeks, months or years), each
// period written to its scratch file once its last day has gone by.
class Gathering {
 public:
  explicit Gathering(std::unique_ptr<SpilledRows>& rows) : rows_(rows) {
    rows_ = std::make_unique<SpilledRows>();
  }
  ~Gathering() {
    if (!sum_.period.empty()) rows_->add(sum_);
  }
  Gathering(const Gathering&) = delete;
  Gathering& operator=(const Gathering&) = delete;

  void add(const std::string& period, const PeriodFigures& day) {
    if (period != sum_.period) {
      if (!sum_.period.empty()) rows_->add(sum_);
      sum_ = PeriodFigures{};
      sum_.period = period;
    }
    addFigures(sum_, day);
  }

 private:
  std::unique_ptr<SpilledRows>& rows_;
  PeriodFigures sum_;
};

class DatabaseHistory : public HistorySource {
 public:
  HistoryStatus open(const std::string& path) {
    HistoryStatus status = database_.open(path, HistoryDatabase::Use::kRead);
    if (!status.isOk()) return status;
    // Every page reads the one state of the history that this first query
    // finds, though kestrel record a run while the site is built.
    status = reader_.beginSnapshot();
    std::optional<RunSummary> run;
    if (status.isOk()) status = reader_.lastRun(run);
    if (status.isOk() && run.has_value()) last_ = *run;
    if (status.isOk()) status = reader_.firstDay(first_);
    return status;
  }

  std::string lastRunTime() override { return last_.ranAt; }

  bool periods(Period kind, int lastDays, const PeriodRows& each) override {
    if (!gatheredAll()) return false;
    if (kind != Period::kDay) return spilled_.at({kind, 0})->each(each);
    const auto key = std::make_pair(kind, lastDays);
    auto kept = spilled_.find(key);
    if (kept == spilled_.end()) {
      auto rows = std::make_unique<SpilledRows>();
      if (!read(kind, lastDays, [&rows](const PeriodFigures& row) { rows->add(row); })) {
        return false;
      }
      kept = spilled_.emplace(key, std::move(rows)).first;
    }
    return kept->second->each(each);
  }

  // The periods that hold the last day with a call or an event: the
  // night before a run in the small hours, not the run's own date.
  bool latest(Period kind, PeriodFigures& figures) override {
    if (!gatheredAll()) return false;
    if (latestDay_.empty()) return true;
    const std::string& day = latestDay_;
    const std::optional<DateRange> range = kind == Period::kDay    ? dayRange(day)
                                           : kind == Period::kWeek ? weekRange(day)
                                                                   : monthRange(day.substr(0, 7));
    return range.has_value() && reader_.totals(*range, figures).isOk();
  }

  // From the months of the history, kept once read: each month, and each
  // year after its last month.
  bool topPeriods(const PeriodList& each) override {
    int year = 0;
    const bool read = periods(Period::kMonth, 0, [&](const PeriodFigures& month) {
      const int number = std::atoi(month.period.c_str());
      if (year != 0 && number != year) each({year, 0});
      year = number;
      each({number, std::atoi(month.period.c_str() + 5)});
    });
    if (read && year != 0) each({year, 0});
    return read;
  }

  // Read from the history's totals of the month, the year or all time,
  // the first places in order from their index: no count is held here.
  bool top(TopList kind, TopPeriod period, int limit, const TopRows& each) override {
    std::vector<TopRow> rows;
    if (!reader_.top(kind, rangeOf(period), static_cast<size_t>(limit), rows).isOk()) return false;
    hand(rows, each);
    return true;
  }

 private:
  static void hand(const std::vector<TopRow>& rows, const TopRows& each) {
    for (const TopRow& row : rows) each(row);
  }

  bool gatheredAll() {
    if (!gathered_) gatheredWhole_ = gather();
    gathered_ = true;
    return gatheredWhole_;
  }

  // The last days up to the last one with a call or an event, read from
  // the history as they are.
  bool read(Period, int lastDays, const PeriodRows& each) {
    if (latestDay_.empty()) return true;
    Rows rows;
    const DateRange range{shiftedDay(latestDay_, 1 - lastDays), latestDay_};
    if (!reader_.periodFigures(Period::kDay, range, rows).isOk()) return false;
    for (const PeriodFigures& row : rows) each(row);
    return true;
  }

  // One pass over the history's days, in date order, adds up every week,
  // month and year into its scratch file.
  bool gather() {
    Gathering weeks(spilled_[{Period::kWeek, 0}]);
    Gathering months(spilled_[{Period::kMonth, 0}]);
    Gathering years(spilled_[{Period::kYear, 0}]);
    if (!first_.has_value() || last_.runDate.empty()) return true;
    // From the first year's start; the end is open: days dated after the
    // last run count too.
    const DateRange range{first_->substr(0, 4) + "-01-01", ""};
    DateRange week;
    return reader_
        .eachDay(range,
                 [&](const PeriodFigures& day) {
                   if (day.period < week.from || day.period > week.to)
                     week = weekHolding(day.period);
                   weeks.add(week.from, day);
                   months.add(day.period.substr(0, 7), day);
                   years.add(day.period.substr(0, 4), day);
                   latestDay_ = day.period;
                 })
        .isOk();
  }

  HistoryDatabase database_;
  HistoryReader reader_{database_};
  RunSummary last_;
  std::optional<std::string> first_;
  std::string latestDay_;  // the last day with a call or an event
  bool gathered_ = false;
  bool gatheredWhole_ = false;
  std::map<std::pair<Period, int>, std::unique_ptr<SpilledRows>> spilled_;
};

}  // namespace

OpenedHistory openHistory(const std::string& path) {
  if (path.empty()) return OpenedHistory{nullptr, "This board keeps no history."};
  auto history = std::make_unique<DatabaseHistory>();
  const HistoryStatus status = history->open(path);
  if (!status.isOk()) return OpenedHistory{nullptr, unavailableSentence(status)};
  return OpenedHistory{std::move(history), ""};
}

}  // namespace kestrel
