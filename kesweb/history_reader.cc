#include "kesweb/history_reader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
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
// its scale, each chart, its table) asks the history once and holds one
// row at a time.
class SpilledRows {
 public:
  SpilledRows() : file_(std::tmpfile()) {}
  ~SpilledRows() {
    if (file_ != nullptr) std::fclose(file_);
  }
  SpilledRows(const SpilledRows&) = delete;
  SpilledRows& operator=(const SpilledRows&) = delete;

  void add(const PeriodFigures& row) {
    if (file_ == nullptr) return;
    const Packed packed = pack(row);
    failed_ = std::fwrite(&packed, sizeof packed, 1, file_) != 1 || failed_;
  }
  bool each(const PeriodRows& rows) {
    if (file_ == nullptr || failed_ || std::fseek(file_, 0, SEEK_SET) != 0) return false;
    Packed packed;
    while (std::fread(&packed, sizeof packed, 1, file_) == 1) rows(unpack(packed));
    return std::ferror(file_) == 0 && std::fseek(file_, 0, SEEK_END) == 0;
  }

 private:
  // A period's name is at most a date, "YYYY-MM-DD".
  struct Packed {
    char period[16];
    int64_t figures[9];
  };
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
  bool failed_ = false;
};

// Weeks and months are asked for a stretch at a time, each stretch whole
// weeks or whole years, so that no more than a year of rows is held
// however long the history is.
constexpr int kStretchDays = 52 * 7;

class DatabaseHistory : public HistorySource {
 public:
  HistoryStatus open(const std::string& path) {
    HistoryStatus status = database_.open(path, HistoryDatabase::Use::kRead);
    if (!status.isOk()) return status;
    std::optional<RunSummary> run;
    status = reader_.lastRun(run);
    if (status.isOk() && run.has_value()) last_ = *run;
    if (status.isOk()) status = reader_.periodFigures(Period::kYear, {}, years_);
    return status;
  }

  std::string lastRunTime() override { return last_.ranAt; }

  bool periods(Period kind, int lastDays, const PeriodRows& each) override {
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

  bool latest(Period kind, PeriodFigures& figures) override {
    if (last_.runDate.empty()) return true;
    const std::string& day = last_.runDate;
    const std::optional<DateRange> range = kind == Period::kDay    ? dayRange(day)
                                           : kind == Period::kWeek ? weekRange(day)
                                                                   : monthRange(day.substr(0, 7));
    return range.has_value() && reader_.totals(*range, figures).isOk();
  }

  bool topPeriods(const PeriodList& each) override {
    for (const PeriodFigures& year : years_) {
      Rows months;
      const DateRange range = yearRange(year.period).value_or(DateRange{});
      if (!reader_.periodFigures(Period::kMonth, range, months).isOk()) return false;
      const int number = std::atoi(year.period.c_str());
      for (const PeriodFigures& month : months) {
        each({number, std::atoi(month.period.c_str() + 5)});
      }
      each({number, 0});
    }
    return true;
  }

  bool top(TopList kind, TopPeriod period, int limit, const TopRows& each) override {
    std::vector<TopRow> rows;
    if (!reader_.top(kind, rangeOf(period), static_cast<size_t>(limit), rows).isOk()) {
      return false;
    }
    for (const TopRow& row : rows) each(row);
    return true;
  }

 private:
  bool read(Period kind, int lastDays, const PeriodRows& each) {
    if (years_.empty()) return true;
    if (kind == Period::kDay) {
      return hand(Period::kDay, {shiftedDay(last_.runDate, 1 - lastDays), last_.runDate}, each);
    }
    if (kind == Period::kYear) {
      for (const PeriodFigures& year : years_) each(year);
      return true;
    }
    if (kind == Period::kMonth) {
      for (const PeriodFigures& year : years_) {
        if (!hand(Period::kMonth, yearRange(year.period).value_or(DateRange{}), each)) return false;
      }
      return true;
    }
    return weeks(each);
  }

  bool hand(Period period, const DateRange& range, const PeriodRows& each) {
    Rows rows;
    if (!reader_.periodFigures(period, range, rows).isOk()) return false;
    for (const PeriodFigures& row : rows) each(row);
    return true;
  }

  // From the Monday of the history's first week to its last run's day.
  bool weeks(const PeriodRows& each) {
    const std::optional<DateRange> first = yearRange(years_.front().period);
    const std::optional<DateRange> start = first ? weekRange(first->from) : std::nullopt;
    if (!start) return false;
    for (std::string from = start->from; from <= years_.back().period + "-12-31";
         from = shiftedDay(from, kStretchDays)) {
      if (!hand(Period::kWeek, {from, shiftedDay(from, kStretchDays - 1)}, each)) return false;
    }
    return true;
  }

  HistoryDatabase database_;
  HistoryReader reader_{database_};
  RunSummary last_;
  Rows years_;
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
