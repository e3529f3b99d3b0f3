#include "history/history_reader.h"

#include <algorithm>
#include <map>
#include <utility>

#include "history/iso_date.h"
#include "history/run_totals.h"

namespace kestrel {
namespace {

// The period a date column falls in, chosen by parameter ?1 (0 day, 1
// week by its Monday, 2 month, 3 year, anything else the whole range),
// and the range of ?2 to ?3. Written once as a macro so that every query
// stays one literal of the program.
#define KESTREL_PERIOD_OF(column)                                                             \
  "CASE ?1 WHEN 0 THEN " column " WHEN 1 THEN date(" column                                   \
  ", 'weekday 0', '-6 days') WHEN 2 THEN substr(" column ", 1, 7) WHEN 3 THEN substr(" column \
  ", 1, 4) ELSE '' END"
#define KESTREL_IN_RANGE(column) " WHERE " column " BETWEEN ?2 AND ?3"

constexpr int kWholeRange = 4;

// The open ends of a range: every ISO date sorts between them.
constexpr const char* kBeforeEveryDate = "";
constexpr const char* kAfterEveryDate = "9999-99-99";

using FigureMap = std::map<std::string, PeriodFigures>;

void bindPeriod(SqliteStatement& statement, int periodKind, const DateRange& range) {
  statement.bind(1, periodKind);
  statement.bindText(2, range.from.empty() ? kBeforeEveryDate : range.from);
  statement.bindText(3, range.to.empty() ? kAfterEveryDate : range.to);
}

PeriodFigures& rowOf(FigureMap& rows, std::string period) {
  PeriodFigures& row = rows[period];
  row.period = std::move(period);
  return row;
}

int64_t PeriodFigures::*dayTotalMember(int64_t kind) {
  switch (static_cast<DayTotal>(kind)) {
    case DayTotal::kCalls:
      return &PeriodFigures::callers;
    case DayTotal::kNewUsers:
      return &PeriodFigures::newUsers;
    case DayTotal::kUploads:
      return &PeriodFigures::uploads;
    case DayTotal::kDownloads:
    default:
      return &PeriodFigures::downloads;
  }
}

// The calls, new users, uploads and downloads of each period, added up
// from the days' totals.
void addDayTotals(SqliteConnection& db, int periodKind, const DateRange& range, FigureMap& rows) {
  SqliteStatement statement = db.prepare("SELECT " KESTREL_PERIOD_OF(
      "day") ", kind, sum(count) FROM day_totals" KESTREL_IN_RANGE("day") " GROUP BY 1, 2");
  bindPeriod(statement, periodKind, range);
  while (statement.step())
    rowOf(rows, statement.bytes(0)).*dayTotalMember(statement.integer(1)) += statement.integer(2);
}

int64_t PeriodFigures::*counterMember(std::string_view name) {
  if (name == kPrivateMessagesCounter || name == kPublicMessagesCounter)
    return &PeriodFigures::messages;
  if (name == kTimeOutsCounter) return &PeriodFigures::timeOuts;
  if (name == kDroppedCarriersCounter) return &PeriodFigures::droppedCarriers;
  if (name == kDoorsCounter) return &PeriodFigures::doors;
  return &PeriodFigures::pages;
}

void addCounters(SqliteConnection& db, int periodKind, const DateRange& range, FigureMap& rows) {
  SqliteStatement statement = db.prepare(
      "SELECT " KESTREL_PERIOD_OF("day") ", name, sum(value) FROM counters" KESTREL_IN_RANGE(
          "day") " AND name IN (?4, ?5, ?6, ?7, ?8, ?9) GROUP BY 1, 2");
  bindPeriod(statement, periodKind, range);
  int index = 4;
  for (const std::string_view name :
       {kPrivateMessagesCounter, kPublicMessagesCounter, kTimeOutsCounter, kDroppedCarriersCounter,
        kDoorsCounter, kPagesCounter})
    statement.bindText(index++, name);
  while (statement.step())
    rowOf(rows, statement.bytes(0)).*counterMember(statement.bytes(1)) += statement.integer(2);
}

// A run's several queries see one snapshot: a run recorded meanwhile is
// in every figure or in none. Within a snapshot the reader holds, they
// read that one.
class ReadSnapshot {
 public:
  ReadSnapshot(SqliteConnection& db, bool held) : db_(db), began_(!held) {
    db_.clearFailure();
    if (began_) db_.execute("BEGIN");
  }
  // After a failure the transaction is rolled back by outcome(), which
  // reads the failure first.
  ~ReadSnapshot() {
    if (began_ && !db_.failed()) db_.execute("COMMIT");
  }
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

 private:
  SqliteConnection& db_;
  bool began_;
};

// The first and last month ("YYYY-MM") of a range made of whole months.
struct MonthSpan {
  std::string from;
  std::string to;
};

// A range that begins on a month's first day and ends on a month's last
// (either end may be open) is a span of whole months, which the month
// totals answer; any other range is counted from the rows.
std::optional<MonthSpan> wholeMonths(const DateRange& range) {
  const auto month = [](const std::string& day) { return monthRange(day.substr(0, 7)); };
  MonthSpan span{"", "9999-99"};
  if (!range.from.empty()) {
    const std::optional<DateRange> first = month(range.from);
    if (!first || first->from != range.from) return std::nullopt;
    span.from = range.from.substr(0, 7);
  }
  if (!range.to.empty()) {
    const std::optional<DateRange> last = month(range.to);
    if (!last || last->to != range.to) return std::nullopt;
    span.to = range.to.substr(0, 7);
  }
  return span;
}

// The one period of the totals that a span of months is, if any: a
// month, a year or all time.
std::optional<std::string> totalsPeriod(const MonthSpan& months) {
  if (months.from == months.to) return months.from;
  if (months.from.empty() && months.to == "9999-99") return std::string();
  const std::string year = months.from.substr(0, 4);
  if (months.from == year + "-01" && months.to == year + "-12") return year;
  return std::nullopt;
}

// A month, a year or all time, ?1, read in order from the totals' index;
// ?3 the limit, ?4 the list.
SqliteStatement periodTop(SqliteConnection& db) {
  return db.prepare(
      "SELECT name, count FROM top_totals WHERE list = ?4 AND period = ?1"
      " ORDER BY count DESC, name LIMIT ?3");
}

// Other spans of months, ?1 to ?2, add up their months.
SqliteStatement spanTop(SqliteConnection& db, TopList list, const MonthSpan& months) {
  SqliteStatement statement = db.prepare(
      "SELECT name, sum(count) AS n FROM top_totals WHERE list = ?4"
      " AND period BETWEEN ?1 AND ?2 AND length(period) = 7"
      " GROUP BY name ORDER BY n DESC, name LIMIT ?3");
  statement.bind(4, static_cast<int64_t>(list));
  statement.bindText(1, months.from).bindText(2, months.to);
  return statement;
}

void readTop(SqliteStatement& statement, size_t limit, std::vector<TopRow>& rows) {
  statement.bind(3, limit == 0 ? -1 : static_cast<int64_t>(limit));
  rows.clear();
  while (statement.step()) rows.push_back({statement.bytes(0), statement.integer(1)});
}

// The days' totals and the counters of a range in date order, as their
// keys hold them: no sort, and a row at a time.
SqliteStatement dayTotalsInOrder(SqliteConnection& db, const DateRange& range) {
  SqliteStatement statement = db.prepare(
      "SELECT day, kind, count FROM day_totals WHERE day BETWEEN ?1 AND ?2 ORDER BY day");
  statement.bindText(1, range.from.empty() ? kBeforeEveryDate : range.from);
  statement.bindText(2, range.to.empty() ? kAfterEveryDate : range.to);
  return statement;
}

SqliteStatement countersInOrder(SqliteConnection& db, const DateRange& range) {
  SqliteStatement statement = db.prepare(
      "SELECT day, name, value FROM counters WHERE day BETWEEN ?1 AND ?2"
      " AND name IN (?3, ?4, ?5, ?6, ?7, ?8) ORDER BY day");
  statement.bindText(1, range.from.empty() ? kBeforeEveryDate : range.from);
  statement.bindText(2, range.to.empty() ? kAfterEveryDate : range.to);
  int index = 3;
  for (const std::string_view name :
       {kPrivateMessagesCounter, kPublicMessagesCounter, kTimeOutsCounter, kDroppedCarriersCounter,
        kDoorsCounter, kPagesCounter})
    statement.bindText(index++, name);
  return statement;
}

// A statement's rows in date order (the day in column 0), taken a day at
// a time.
class DayCursor {
 public:
  using Add = void (*)(PeriodFigures&, const SqliteStatement&);
  explicit DayCursor(SqliteStatement statement) : statement_(std::move(statement)) { next(); }

  // True while rows are left and the next is of day.
  bool at(const std::string& day) const { return more_ && day_ == day; }
  bool more() const { return more_; }
  const std::string& day() const { return day_; }
  // Adds the rows of the next day to row, moving past them.
  void addDay(PeriodFigures& row, Add add) {
    while (at(row.period)) {
      add(row, statement_);
      next();
    }
  }

 private:
  void next() {
    more_ = statement_.step();
    if (more_) day_ = statement_.bytes(0);
  }
  SqliteStatement statement_;
  bool more_ = false;
  std::string day_;
};

void addDayTotal(PeriodFigures& day, const SqliteStatement& row) {
  day.*dayTotalMember(row.integer(1)) += row.integer(2);
}

void addCounter(PeriodFigures& day, const SqliteStatement& row) {
  day.*counterMember(row.bytes(1)) += row.integer(2);
}

// The earlier of the two cursors' next days.
const std::string& nextDay(const DayCursor& totals, const DayCursor& counters) {
  if (!counters.more()) return totals.day();
  if (!totals.more()) return counters.day();
  return std::min(totals.day(), counters.day());
}

// ?1 and ?2 the days, ?3 the limit: counted from the rows.
SqliteStatement countedTop(SqliteConnection& db, TopList list, const DateRange& range) {
  SqliteStatement statement = [&] {
    switch (list) {
      case TopList::kFiles:
        return db.prepare(
            "SELECT file_name, count(*) AS n FROM downloads WHERE day BETWEEN ?1 AND ?2"
            " GROUP BY file_name ORDER BY n DESC, file_name LIMIT ?3");
      case TopList::kCallers:
        return db.prepare(
            "SELECT user_name, count(*) AS n FROM calls WHERE call_date BETWEEN ?1 AND ?2"
            " GROUP BY user_name ORDER BY n DESC, user_name LIMIT ?3");
      case TopList::kUploaders:
        return db.prepare(
            "SELECT c.user_name, count(*) AS n FROM uploads AS u JOIN calls AS c"
            " ON c.call_id = u.call_id WHERE u.day BETWEEN ?1 AND ?2"
            " GROUP BY c.user_name ORDER BY n DESC, c.user_name LIMIT ?3");
      case TopList::kDownloaders:
      default:
        return db.prepare(
            "SELECT c.user_name, count(*) AS n FROM downloads AS d JOIN calls AS c"
            " ON c.call_id = d.call_id WHERE d.day BETWEEN ?1 AND ?2"
            " GROUP BY c.user_name ORDER BY n DESC, c.user_name LIMIT ?3");
    }
  }();
  statement.bindText(1, range.from.empty() ? kBeforeEveryDate : range.from);
  statement.bindText(2, range.to.empty() ? kAfterEveryDate : range.to);
  return statement;
}

}  // namespace

HistoryReader::~HistoryReader() { endSnapshot(); }

HistoryStatus HistoryReader::beginSnapshot() {
  endSnapshot();
  SqliteConnection& db = history_.connection();
  db.clearFailure();
  snapshotHeld_ = db.execute("BEGIN");
  return outcome();
}

void HistoryReader::endSnapshot() {
  if (!snapshotHeld_) return;
  snapshotHeld_ = false;
  periodTop_.reset();
  SqliteConnection& db = history_.connection();
  db.clearFailure();
  db.execute("COMMIT");
  db.clearFailure();
}

// After a failure, the transaction of a query that began its own is
// rolled back; a held snapshot stays for the queries that follow.
HistoryStatus HistoryReader::outcome() {
  SqliteConnection& db = history_.connection();
  if (!db.failed()) return HistoryStatus::ok();
  HistoryStatus status = history_.failureStatus();
  db.clearFailure();
  if (!snapshotHeld_) db.execute("ROLLBACK");
  db.clearFailure();
  return status;
}

HistoryStatus HistoryReader::figures(int periodKind, const DateRange& range,
                                     std::vector<PeriodFigures>& rows) {
  SqliteConnection& db = history_.connection();
  FigureMap byPeriod;
  {
    ReadSnapshot snapshot(db, snapshotHeld_);
    addDayTotals(db, periodKind, range, byPeriod);
    addCounters(db, periodKind, range, byPeriod);
  }
  rows.clear();
  for (auto& [period, row] : byPeriod) rows.push_back(std::move(row));
  return outcome();
}

HistoryStatus HistoryReader::eachDay(const DateRange& range, const DayRows& each) {
  SqliteConnection& db = history_.connection();
  {
    ReadSnapshot snapshot(db, snapshotHeld_);
    DayCursor totals(dayTotalsInOrder(db, range));
    DayCursor counters(countersInOrder(db, range));
    while (totals.more() || counters.more()) {
      PeriodFigures row;
      row.period = nextDay(totals, counters);
      totals.addDay(row, addDayTotal);
      counters.addDay(row, addCounter);
      each(row);
    }
  }
  return outcome();
}

HistoryStatus HistoryReader::periodFigures(Period period, const DateRange& range,
                                           std::vector<PeriodFigures>& rows) {
  return figures(static_cast<int>(period), range, rows);
}

HistoryStatus HistoryReader::totals(const DateRange& range, PeriodFigures& total) {
  std::vector<PeriodFigures> rows;
  HistoryStatus status = figures(kWholeRange, range, rows);
  total = rows.empty() ? PeriodFigures() : rows.front();
  return status;
}

HistoryStatus HistoryReader::top(TopList list, const DateRange& range, size_t limit,
                                 std::vector<TopRow>& rows) {
  SqliteConnection& db = history_.connection();
  db.clearFailure();
  const std::optional<MonthSpan> months = wholeMonths(range);
  const std::optional<std::string> period = months ? totalsPeriod(*months) : std::nullopt;
  if (!period) {
    SqliteStatement statement = months ? spanTop(db, list, *months) : countedTop(db, list, range);
    readTop(statement, limit, rows);
    return outcome();
  }
  if (!periodTop_) periodTop_.emplace(periodTop(db));
  periodTop_->bind(4, static_cast<int64_t>(list)).bindText(1, *period);
  readTop(*periodTop_, limit, rows);
  // Reset at once: a statement left within its rows would hold a snapshot.
  periodTop_->reset();
  if (db.failed()) periodTop_.reset();
  return outcome();
}

HistoryStatus HistoryReader::lastRun(std::optional<RunSummary>& run) {
  SqliteConnection& db = history_.connection();
  db.clearFailure();
  SqliteStatement statement = db.prepare(
      "SELECT ran_at, run_date, board_name, program_version, resume_rule, log_from, log_to,"
      " log_size, last_caller, resume_position FROM runs ORDER BY run_id DESC LIMIT 1");
  run.reset();
  if (statement.step()) {
    run = RunSummary{statement.bytes(0),
                     statement.bytes(1),
                     statement.bytes(2),
                     statement.bytes(3),
                     statement.bytes(4),
                     static_cast<uint64_t>(statement.integer(5)),
                     static_cast<uint64_t>(statement.integer(6)),
                     static_cast<uint64_t>(statement.integer(7)),
                     statement.bytes(8),
                     statement.bytes(9)};
  }
  return outcome();
}

HistoryStatus HistoryReader::runCount(int64_t& count) {
  SqliteConnection& db = history_.connection();
  db.clearFailure();
  SqliteStatement statement = db.prepare("SELECT count(*) FROM runs");
  count = statement.step() ? statement.integer(0) : 0;
  return outcome();
}

HistoryStatus HistoryReader::firstDay(std::optional<std::string>& day) {
  SqliteConnection& db = history_.connection();
  db.clearFailure();
  // Each min() alone, so that SQLite takes it from the index's first entry.
  SqliteStatement statement = db.prepare(
      "SELECT min((SELECT min(call_date) FROM calls), (SELECT min(run_date) FROM runs)),"
      " (SELECT min(run_date) FROM runs)");
  day.reset();
  if (statement.step()) {
    if (!statement.isNull(0)) {
      day = statement.bytes(0);
    } else if (!statement.isNull(1)) {
      day = statement.bytes(1);
    }
  }
  return outcome();
}

HistoryStatus HistoryReader::lowestCallerNumber(std::optional<int64_t>& number) {
  SqliteConnection& db = history_.connection();
  db.clearFailure();
  SqliteStatement statement = db.prepare("SELECT min(caller_number) FROM calls");
  number.reset();
  if (statement.step() && !statement.isNull(0)) number = statement.integer(0);
  return outcome();
}

std::optional<std::string> parseIsoDate(std::string_view text) {
  if (!dayNumber(text)) return std::nullopt;
  return std::string(text);
}

std::optional<DateRange> dayRange(std::string_view day) {
  if (!dayNumber(day)) return std::nullopt;
  return DateRange{std::string(day), std::string(day)};
}

std::optional<DateRange> weekRange(std::string_view day) {
  const auto number = dayNumber(day);
  if (!number) return std::nullopt;
  // 1970-01-01 was a Thursday: days since a Monday are (n + 3) mod 7.
  const int64_t monday = *number - ((*number % 7 + 7 + 3) % 7);
  return DateRange{isoDateOfDayNumber(monday), isoDateOfDayNumber(monday + 6)};
}

std::optional<DateRange> monthRange(std::string_view month) {
  const std::string first = std::string(month) + "-01";
  if (month.size() != 7 || !dayNumber(first)) return std::nullopt;
  const int32_t days = daysInMonth(std::stoi(first.substr(0, 4)), std::stoi(first.substr(5, 2)));
  return DateRange{first, isoDateOfDayNumber(*dayNumber(first) + days - 1)};
}

std::optional<DateRange> yearRange(std::string_view year) {
  if (year.size() != 4 || !dayNumber(std::string(year) + "-01-01")) return std::nullopt;
  return DateRange{std::string(year) + "-01-01", std::string(year) + "-12-31"};
}

}  // namespace kestrel
