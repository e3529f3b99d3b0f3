#include "history/run_totals.h"

#include <algorithm>
#include <numeric>

#include "history/history_reader.h"

namespace kestrel {
namespace {

std::string_view monthOf(std::string_view day) { return day.substr(0, 7); }

void addCounts(std::vector<int64_t>& to, const std::vector<int64_t>& from) {
  if (to.size() < from.size()) to.resize(from.size());
  for (size_t id = 0; id < from.size(); ++id) to[id] += from[id];
}

void addDays(SqliteConnection& db, const std::map<std::string, std::array<int64_t, 4>>& days) {
  SqliteStatement add = db.prepare(
      "INSERT INTO day_totals (day, kind, count) VALUES (?1, ?2, ?3)"
      " ON CONFLICT (day, kind) DO UPDATE SET count = count + excluded.count");
  for (const auto& [day, counts] : days)
    for (size_t kind = 0; kind < counts.size(); ++kind)
      if (counts[kind] != 0 &&
          !add.bindText(1, day).bind(2, static_cast<int64_t>(kind)).bind(3, counts[kind]).run())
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
  const uint32_t id = idOf(name);
  // A run's events come in the order of the log, mostly a month at a time.
  if (lastMonth_ == nullptr || lastMonthName_ != month) {
    lastMonthName_ = month;
    lastMonth_ = &months_[lastMonthName_];
  }
  if (lastMonth_->size() <= id) lastMonth_->resize(names_.size());
  ++(*lastMonth_)[id];
}

void NameCounts::forEach(
    const std::function<void(const std::string&, const std::string&, int64_t)>& add) const {
  std::map<std::string, std::vector<int64_t>> periods(months_);
  for (const auto& [month, counts] : months_) {
    addCounts(periods[month.substr(0, 4)], counts);
    addCounts(periods[std::string()], counts);
  }
  std::vector<uint32_t> byName(names_.size());
  std::iota(byName.begin(), byName.end(), 0u);
  std::sort(byName.begin(), byName.end(),
            [this](uint32_t a, uint32_t b) { return names_[a] < names_[b]; });
  for (const auto& [period, counts] : periods)
    for (const uint32_t id : byName)
      if (id < counts.size() && counts[id] != 0) add(period, names_[id], counts[id]);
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

void RunTotals::write(SqliteConnection& db) const {
  addDays(db, days_);
  SqliteStatement add = db.prepare(
      "INSERT INTO top_totals (list, period, name, count) VALUES (?1, ?2, ?3, ?4)"
      " ON CONFLICT (list, period, name) DO UPDATE SET count = count + excluded.count");
  for (size_t list = 0; list < lists_.size(); ++list)
    lists_[list].forEach([&](const std::string& period, const std::string& name, int64_t count) {
      add.bind(1, static_cast<int64_t>(list)).bindText(2, period).bindBytes(3, name);
      add.bind(4, count).run();
    });
}

}  // namespace kestrel
