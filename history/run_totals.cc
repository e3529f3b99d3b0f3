/*
 * Counts a run's events in memory and adds the sums to day_totals and top_totals. Each event
 * raises its day's count, and those with a user or file name also raise a pair of month and name
 * in one of the lists, which hold ids from the shared pool names_. When full() says so, and once
 * at the end, the caller uses write() to add the counts to the tables and start anew.
 */
#include "history/run_totals.h"

#include <algorithm>

#include "history/history_reader.h"
#include "history/row_batch.h"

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

void RunTotals::countDay(std::string_view day, DayTotal kind) {
  // Events of one day tend to follow each other, so the last day's entry is kept to save a lookup.
  // The pointer stays good while other days are added, since a std::map does not move its entries.
  if (lastDay_ == nullptr || lastDayName_ != day) {
    lastDayName_ = day;
    lastDay_ = &days_[lastDayName_];
  }
  ++(*lastDay_)[static_cast<size_t>(kind)];
}

void RunTotals::addCall(std::string_view day, std::string_view user) {
  countDay(day, DayTotal::kCalls);
  lists_[static_cast<size_t>(TopList::kCallers)].add(monthOf(day), names_.idOf(user));
}

void RunTotals::addNewUser(std::string_view day) { countDay(day, DayTotal::kNewUsers); }

void RunTotals::addUpload(std::string_view day, const std::string_view* user) {
  countDay(day, DayTotal::kUploads);
  if (user != nullptr)
    lists_[static_cast<size_t>(TopList::kUploaders)].add(monthOf(day), names_.idOf(*user));
}

void RunTotals::addDownload(std::string_view day, std::string_view file,
                            const std::string_view* user) {
  countDay(day, DayTotal::kDownloads);
  lists_[static_cast<size_t>(TopList::kFiles)].add(monthOf(day), names_.idOf(file));
  if (user != nullptr)
    lists_[static_cast<size_t>(TopList::kDownloaders)].add(monthOf(day), names_.idOf(*user));
}

bool RunTotals::full() const {
  size_t held = 0;
  // Only the name lists count towards the bound; the days do not.
  for (const NameCounts& list : lists_) {
    if (list.atMost()) return true;
    held += list.size();
  }
  return held > heldPairs_;
}

void RunTotals::write(SqliteConnection& db) {
  addDays(db, days_);
  days_.clear();
  // The entry it pointed to is gone. lastDayName_ may still equal the next event's day, so only
  // this null makes countDay look the day up again.
  lastDay_ = nullptr;
  RowBatch rows(
      db.prepare("INSERT OR FAIL INTO top_totals (list, period, name, count) VALUES (?, ?, ?, ?)"
                 " ON CONFLICT (list, period, name) DO UPDATE"
                 " SET count = count + excluded.count"),
      db.prepare(
          "INSERT OR FAIL INTO top_totals (list, period, name, count) VALUES " KESTREL_SIXTEEN_ROWS(
              "(?, ?, ?, ?)") " ON CONFLICT (list, period, name) DO UPDATE"
                              " SET count = count + excluded.count"),
      4);
  const NameOrder order = names_.order();
  for (size_t list = 0; list < lists_.size(); ++list) {
    lists_[list].takeEach(names_, order,
                          [&](std::string_view period, std::string_view name, int64_t count) {
                            rows.integer(static_cast<int64_t>(list)).text(period).bytes(name);
                            rows.integer(count).endRow();
                          });
  }
  // Rows that did not fill a statement of sixteen are still held and would otherwise be missing
  // from the totals.
  rows.addHeld();
  // The lists refer to names by their ids, so the pool can be emptied only after every list has
  // been taken.
  names_.clear();
}

}  // namespace kestrel
