#include "history/run_totals.h"

#include <algorithm>
#include <numeric>

#include "history/history_reader.h"

namespace kestrel {
namespace {

std::string_view monthOf(std::string_view day) { return day.substr(0, 7); }

void addDays(SqliteConnection& db, const std::map<std::string, std::array<int64_t, 4>>& days) {
  SqliteStatement add = db.prepare(
      "INSERT INTO day_totals (day, kind, count) VALUES (?1, ?2, ?3)"
      " ON CONFLICT (day, kind) DO UPDATE SET count = count + excluded.count");
  for (const auto& [day, counts] : days)
    for (size_t kind = 0; kind < counts.size(); ++kind)
      if (counts[kind] != 0 &&
          !add.bindTextView(1, day).bind(2, static_cast<int64_t>(kind)).bind(3, counts[kind]).run())
        return;
}

}  // namespace

uint32_t NameCounts::idOf(std::string_view name) {
  if (const auto found = ids_.find(name); found != ids_.end()) return found->second;
  const auto id = static_cast<uint32_t>(names_.size());
  names_.emplace_back(name);
  ids_.emplace(names_.back(), id);
  return id;
}

void NameCounts::add(std::string_view month, std::string_view name) {
  // A run's events come in the order of the log, mostly a month at a time.
  if (months_.empty() || months_[lastMonth_] != month) {
    const auto found = std::find(months_.begin(), months_.end(), month);
    lastMonth_ = static_cast<uint32_t>(found - months_.begin());
    if (found == months_.end()) months_.emplace_back(month);
  }
  ++counts_[uint64_t{lastMonth_} << 32 | idOf(name)];
}

void NameCounts::forEach(
    const std::function<void(const std::string&, const std::string&, int64_t)>& add) const {
  // The periods, each month's year and all time beside the months, and
  // the names, each numbered in byte order: the rows are then sorted by
  // two numbers.
  std::vector<std::string> periods(months_);
  for (const std::string& month : months_) periods.push_back(month.substr(0, 4));
  periods.emplace_back();
  std::sort(periods.begin(), periods.end());
  periods.erase(std::unique(periods.begin(), periods.end()), periods.end());
  const auto numberOf = [&periods](std::string_view period) {
    return static_cast<uint64_t>(std::lower_bound(periods.begin(), periods.end(), period) -
                                 periods.begin());
  };
  std::vector<uint32_t> byName(names_.size());
  std::iota(byName.begin(), byName.end(), 0u);
  std::sort(byName.begin(), byName.end(),
            [this](uint32_t a, uint32_t b) { return names_[a] < names_[b]; });
  std::vector<uint32_t> rank(names_.size());
  for (uint32_t place = 0; place < byName.size(); ++place) rank[byName[place]] = place;
  std::vector<uint64_t> monthPeriod;
  std::vector<uint64_t> yearPeriod;
  for (const std::string& month : months_) {
    monthPeriod.push_back(numberOf(month) << 32);
    yearPeriod.push_back(numberOf(std::string_view(month).substr(0, 4)) << 32);
  }
  const uint64_t allTime = numberOf("") << 32;
  // (period number << 32 | name rank, count), three for each month and
  // name; sorted, the rows of one year or of all time lie together.
  std::vector<std::pair<uint64_t, int64_t>> rows;
  rows.reserve(counts_.size() * 3);
  for (const auto& [key, count] : counts_) {
    const uint64_t place = rank[static_cast<uint32_t>(key)];
    rows.emplace_back(monthPeriod[key >> 32] | place, count);
    rows.emplace_back(yearPeriod[key >> 32] | place, count);
    rows.emplace_back(allTime | place, count);
  }
  std::sort(rows.begin(), rows.end());
  for (size_t at = 0; at < rows.size();) {
    const uint64_t key = rows[at].first;
    int64_t count = 0;
    for (; at < rows.size() && rows[at].first == key; ++at) count += rows[at].second;
    add(periods[key >> 32], names_[byName[static_cast<uint32_t>(key)]], count);
  }
}

void NameCounts::clear() {
  ids_.clear();
  names_.clear();
  months_.clear();
  lastMonth_ = 0;
  counts_.clear();
}

void RunTotals::countDay(std::string_view day, DayTotal kind) {
  if (lastDay_ == nullptr || lastDayName_ != day) {
    lastDayName_ = day;
    lastDay_ = &days_[lastDayName_];
  }
  ++(*lastDay_)[static_cast<size_t>(kind)];
}

void RunTotals::addCall(std::string_view day, std::string_view user) {
  countDay(day, DayTotal::kCalls);
  lists_[static_cast<size_t>(TopList::kCallers)].add(monthOf(day), user);
}

void RunTotals::addNewUser(std::string_view day) { countDay(day, DayTotal::kNewUsers); }

void RunTotals::addUpload(std::string_view day, const std::string_view* user) {
  countDay(day, DayTotal::kUploads);
  if (user != nullptr) lists_[static_cast<size_t>(TopList::kUploaders)].add(monthOf(day), *user);
}

void RunTotals::addDownload(std::string_view day, std::string_view file,
                            const std::string_view* user) {
  countDay(day, DayTotal::kDownloads);
  lists_[static_cast<size_t>(TopList::kFiles)].add(monthOf(day), file);
  if (user != nullptr) lists_[static_cast<size_t>(TopList::kDownloaders)].add(monthOf(day), *user);
}

bool RunTotals::full() const {
  size_t held = 0;
  for (const NameCounts& list : lists_) held += list.size();
  return held > heldNames_;
}

void RunTotals::write(SqliteConnection& db) {
  addDays(db, days_);
  days_.clear();
  lastDay_ = nullptr;
  SqliteStatement add = db.prepare(
      "INSERT INTO top_totals (list, period, name, count) VALUES (?1, ?2, ?3, ?4)"
      " ON CONFLICT (list, period, name) DO UPDATE SET count = count + excluded.count");
  for (size_t list = 0; list < lists_.size(); ++list) {
    lists_[list].forEach([&](const std::string& period, const std::string& name, int64_t count) {
      add.bind(1, static_cast<int64_t>(list)).bindTextView(2, period).bindBytesView(3, name);
      add.bind(4, count).run();
    });
    lists_[list].clear();
  }
}

}  // namespace kestrel
