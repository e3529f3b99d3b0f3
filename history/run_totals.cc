#include "history/run_totals.h"

#include <algorithm>
#include <tuple>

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
  // (period, name id, count), each month's count also its year's and all
  // time's.
  std::vector<std::tuple<std::string, uint32_t, int64_t>> rows;
  std::map<std::pair<std::string, uint32_t>, int64_t> wider;
  for (const auto& [key, count] : counts_) {
    const std::string& month = months_[key >> 32];
    const auto id = static_cast<uint32_t>(key);
    rows.emplace_back(month, id, count);
    wider[{month.substr(0, 4), id}] += count;
    wider[{std::string(), id}] += count;
  }
  for (const auto& [key, count] : wider) rows.emplace_back(key.first, key.second, count);
  std::sort(rows.begin(), rows.end(), [this](const auto& a, const auto& b) {
    if (std::get<0>(a) != std::get<0>(b)) return std::get<0>(a) < std::get<0>(b);
    return names_[std::get<1>(a)] < names_[std::get<1>(b)];
  });
  for (const auto& [period, id, count] : rows) add(period, names_[id], count);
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
      add.bind(1, static_cast<int64_t>(list)).bindText(2, period).bindBytes(3, name);
      add.bind(4, count).run();
    });
    lists_[list].clear();
  }
}

}  // namespace kestrel
