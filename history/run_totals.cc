#include "history/run_totals.h"

#include <map>
#include <tuple>

#include "history/history_reader.h"

namespace kestrel {
namespace {

using DayCounts = std::map<std::pair<std::string, DayTotal>, int64_t>;
using NameCounts = std::map<std::tuple<TopList, std::string, std::string>, int64_t>;

// The periods a day's names count towards: its month, its year and all
// time.
void countName(NameCounts& names, TopList list, const std::string& day, const std::string& name) {
  for (const std::string& period : {day.substr(0, 7), day.substr(0, 4), std::string()})
    ++names[{list, period, name}];
}

// The user of the call an event belongs to; none before the first call.
const std::string* userOf(const RunRecord& r, int32_t call) {
  if (call < 0 || static_cast<size_t>(call) >= r.calls.size()) return nullptr;
  return &r.calls[static_cast<size_t>(call)].userName;
}

void countNames(const RunRecord& r, DayCounts& days, NameCounts& names) {
  for (const RecordedCall& c : r.calls) {
    ++days[{c.date, DayTotal::kCalls}];
    countName(names, TopList::kCallers, c.date, c.userName);
  }
  for (const RecordedNewUser& n : r.newUsers) ++days[{n.date, DayTotal::kNewUsers}];
  for (const RecordedUpload& u : r.uploads) {
    ++days[{u.date, DayTotal::kUploads}];
    if (const std::string* user = userOf(r, u.call))
      countName(names, TopList::kUploaders, u.date, *user);
  }
  for (const RecordedDownload& d : r.downloads) {
    ++days[{d.date, DayTotal::kDownloads}];
    countName(names, TopList::kFiles, d.date, d.fileName);
    if (const std::string* user = userOf(r, d.call))
      countName(names, TopList::kDownloaders, d.date, *user);
  }
}

void addDays(SqliteConnection& db, const DayCounts& days) {
  SqliteStatement add = db.prepare(
      "INSERT INTO day_totals (day, kind, count) VALUES (?1, ?2, ?3)"
      " ON CONFLICT (day, kind) DO UPDATE SET count = count + excluded.count");
  for (const auto& [key, count] : days) {
    add.bindText(1, key.first).bind(2, static_cast<int64_t>(key.second)).bind(3, count);
    if (!add.run()) return;
  }
}

void addNames(SqliteConnection& db, const NameCounts& names) {
  SqliteStatement add = db.prepare(
      "INSERT INTO top_totals (list, period, name, count) VALUES (?1, ?2, ?3, ?4)"
      " ON CONFLICT (list, period, name) DO UPDATE SET count = count + excluded.count");
  for (const auto& [key, count] : names) {
    const auto& [list, period, name] = key;
    add.bind(1, static_cast<int64_t>(list)).bindText(2, period).bindBytes(3, name).bind(4, count);
    if (!add.run()) return;
  }
}

}  // namespace

void addRunTotals(SqliteConnection& db, const RunRecord& record) {
  DayCounts days;
  NameCounts names;
  countNames(record, days, names);
  addDays(db, days);
  addNames(db, names);
}

}  // namespace kestrel
