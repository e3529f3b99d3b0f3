#include "history/run_totals.h"

#include <algorithm>

#include "history/history_reader.h"

namespace kestrel {
namespace {

// One row's parameters in a statement of several rows.
#define KESTREL_ROW "(?, ?, ?, ?)"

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

// The rows of top_totals, added sixteen at a time: one run of a
// statement in place of sixteen (on a 10 MiB log, half the instructions
// of adding the totals, as SQLite then keeps its place in the table from
// one row to the next of the key's order).
class TopTotalsAdder {
 public:
  explicit TopTotalsAdder(SqliteConnection& db)
      : one_(db.prepare("INSERT INTO top_totals (list, period, name, count) VALUES " KESTREL_ROW
                        " ON CONFLICT (list, period, name) DO UPDATE"
                        " SET count = count + excluded.count")),
        many_(db.prepare("INSERT INTO top_totals (list, period, name, count) VALUES " KESTREL_ROW
                         "," KESTREL_ROW "," KESTREL_ROW "," KESTREL_ROW "," KESTREL_ROW
                         "," KESTREL_ROW "," KESTREL_ROW "," KESTREL_ROW "," KESTREL_ROW
                         "," KESTREL_ROW "," KESTREL_ROW "," KESTREL_ROW "," KESTREL_ROW
                         "," KESTREL_ROW "," KESTREL_ROW "," KESTREL_ROW
                         " ON CONFLICT (list, period, name) DO UPDATE"
                         " SET count = count + excluded.count")) {}
  TopTotalsAdder(const TopTotalsAdder&) = delete;
  TopTotalsAdder& operator=(const TopTotalsAdder&) = delete;
  ~TopTotalsAdder() { addHeld(); }

  // name must stay as it is until the adder is gone.
  void add(int64_t list, std::string_view period, std::string_view name, int64_t count) {
    rows_[held_++] = Row{list, std::string(period), name, count};
    if (held_ < rows_.size()) return;
    for (size_t row = 0; row < rows_.size(); ++row)
      bindRow(many_, static_cast<int>(row) * 4, rows_[row]);
    many_.run();
    held_ = 0;
  }

 private:
  struct Row {
    int64_t list = 0;
    std::string period;  // a period text lives no longer than its list's pass
    std::string_view name;
    int64_t count = 0;
  };
  static void bindRow(SqliteStatement& statement, int from, const Row& row) {
    statement.bind(from + 1, row.list).bindTextView(from + 2, row.period);
    statement.bindBytesView(from + 3, row.name).bind(from + 4, row.count);
  }
  void addHeld() {
    for (size_t row = 0; row < held_; ++row) {
      bindRow(one_, 0, rows_[row]);
      one_.run();
    }
    held_ = 0;
  }

  SqliteStatement one_;
  SqliteStatement many_;
  std::array<Row, 16> rows_;
  size_t held_ = 0;
};

}  // namespace

void RunTotals::countDay(std::string_view day, DayTotal kind) {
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
  for (const NameCounts& list : lists_) {
    if (list.atMost()) return true;
    held += list.size();
  }
  return held > heldPairs_;
}

void RunTotals::write(SqliteConnection& db) {
  addDays(db, days_);
  days_.clear();
  lastDay_ = nullptr;
  {
    TopTotalsAdder adder(db);
    const NameOrder order = names_.order();
    for (size_t list = 0; list < lists_.size(); ++list) {
      lists_[list].takeEach(names_, order,
                            [&](std::string_view period, std::string_view name, int64_t count) {
                              adder.add(static_cast<int64_t>(list), period, name, count);
                            });
    }
  }
  names_.clear();
}

}  // namespace kestrel
