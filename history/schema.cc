// The tables of the history, described for operators in keshist(1).
//
// Texts from the caller log (names, file names, descriptions, the
// net-mail lines) are stored as the bytes the log holds, code page 437,
// in BLOB columns; dates are ISO texts (YYYY-MM-DD), so that grouping by
// day, week, month or year is plain SQL. Every period query reads a date
// column through its index, so its cost follows the period, not the
// length of the history.
#include "history/schema.h"

#include <array>

namespace kestrel {
namespace {

// Each step ends by setting the version it brings the database to.

// Version 1: runs, their calls and what the calls did.
constexpr const char* kStep1 = R"sql(
CREATE TABLE runs (
  run_id          INTEGER PRIMARY KEY,
  run_key         TEXT NOT NULL UNIQUE,
  ran_at          TEXT NOT NULL,
  run_date        TEXT NOT NULL,
  board_name      BLOB NOT NULL,
  program_version TEXT NOT NULL,
  resume_rule     TEXT NOT NULL,
  log_from        INTEGER NOT NULL,
  log_to          INTEGER NOT NULL,
  log_size        INTEGER NOT NULL,
  last_caller     BLOB NOT NULL,
  resume_position TEXT NOT NULL
);
CREATE INDEX runs_by_date ON runs (run_date);

CREATE TABLE calls (
  call_id       INTEGER PRIMARY KEY,
  run_id        INTEGER NOT NULL REFERENCES runs (run_id),
  caller_number INTEGER NOT NULL,
  caller_text   BLOB NOT NULL,
  user_name     BLOB NOT NULL,
  call_date     TEXT NOT NULL,
  call_time     TEXT NOT NULL
);
CREATE INDEX calls_by_date ON calls (call_date, user_name);
CREATE INDEX calls_by_number ON calls (caller_number);
CREATE INDEX calls_by_run ON calls (run_id);

CREATE TABLE new_users (
  run_id  INTEGER NOT NULL REFERENCES runs (run_id),
  call_id INTEGER REFERENCES calls (call_id),
  day     TEXT NOT NULL
);
CREATE INDEX new_users_by_day ON new_users (day);

CREATE TABLE uploads (
  run_id      INTEGER NOT NULL REFERENCES runs (run_id),
  call_id     INTEGER REFERENCES calls (call_id),
  day         TEXT NOT NULL,
  file_name   BLOB NOT NULL,
  description BLOB NOT NULL
);
CREATE INDEX uploads_by_day ON uploads (day, call_id);

CREATE TABLE downloads (
  run_id    INTEGER NOT NULL REFERENCES runs (run_id),
  call_id   INTEGER REFERENCES calls (call_id),
  day       TEXT NOT NULL,
  file_name BLOB NOT NULL,
  marked    INTEGER NOT NULL
);
CREATE INDEX downloads_by_day ON downloads (day, file_name, call_id);
CREATE INDEX downloads_by_file ON downloads (file_name);

CREATE TABLE counters (
  run_id INTEGER NOT NULL REFERENCES runs (run_id),
  day    TEXT NOT NULL,
  name   TEXT NOT NULL,
  value  INTEGER NOT NULL,
  PRIMARY KEY (run_id, day, name)
) WITHOUT ROWID;
CREATE INDEX counters_by_day ON counters (day, name, value);

CREATE TABLE netmail (
  run_id         INTEGER PRIMARY KEY REFERENCES runs (run_id),
  last_run_date  BLOB NOT NULL,
  last_run_total BLOB NOT NULL,
  imported       BLOB NOT NULL,
  rejected       BLOB NOT NULL,
  routed         BLOB NOT NULL,
  passed_on      BLOB NOT NULL
);
PRAGMA user_version = 1;
)sql";

// Version 2: totals kept as each run is recorded, in the run's own
// transaction, so that a period's figures and top lists are read, not
// counted. day_totals holds each day's count of calls (kind 0), new
// users (1), uploads (2) and downloads (3). top_totals holds the counts
// by name of the top lists, downloads by file (list 0), calls by caller
// (1), uploads by uploader (2) and downloads by downloader (3), an
// uploader or downloader being the user of the call the line belongs to;
// each for a month (period "YYYY-MM"), a year ("YYYY") and all time
// (""), and indexed so that a period's first places are read in order.
// Both are filled here from the rows already recorded.
constexpr const char* kStep2 = R"sql(
CREATE TABLE day_totals (
  day   TEXT NOT NULL,
  kind  INTEGER NOT NULL,
  count INTEGER NOT NULL,
  PRIMARY KEY (day, kind)
) WITHOUT ROWID;

CREATE TABLE top_totals (
  list   INTEGER NOT NULL,
  period TEXT NOT NULL,
  name   BLOB NOT NULL,
  count  INTEGER NOT NULL,
  PRIMARY KEY (list, period, name)
) WITHOUT ROWID;
CREATE INDEX top_totals_by_count ON top_totals (list, period, count DESC, name);

INSERT INTO day_totals SELECT call_date, 0, count(*) FROM calls GROUP BY call_date;
INSERT INTO day_totals SELECT day, 1, count(*) FROM new_users GROUP BY day;
INSERT INTO day_totals SELECT day, 2, count(*) FROM uploads GROUP BY day;
INSERT INTO day_totals SELECT day, 3, count(*) FROM downloads GROUP BY day;

INSERT INTO top_totals SELECT 0, substr(day, 1, 7), file_name, count(*)
  FROM downloads GROUP BY 2, 3;
INSERT INTO top_totals SELECT 1, substr(call_date, 1, 7), user_name, count(*)
  FROM calls GROUP BY 2, 3;
INSERT INTO top_totals SELECT 2, substr(u.day, 1, 7), c.user_name, count(*)
  FROM uploads AS u JOIN calls AS c ON c.call_id = u.call_id GROUP BY 2, 3;
INSERT INTO top_totals SELECT 3, substr(d.day, 1, 7), c.user_name, count(*)
  FROM downloads AS d JOIN calls AS c ON c.call_id = d.call_id GROUP BY 2, 3;
INSERT INTO top_totals SELECT list, substr(period, 1, 4), name, sum(count)
  FROM top_totals WHERE length(period) = 7 GROUP BY 1, 2, 3;
INSERT INTO top_totals SELECT list, '', name, sum(count)
  FROM top_totals WHERE length(period) = 4 GROUP BY 1, 3;
PRAGMA user_version = 2;
)sql";

// Version 3: the indexes that no query reads any more since the totals
// hold the period figures are dropped; each cost an entry for every row
// a run recorded, and downloads_by_file, in the order of the names, a
// page of its own for nearly every download. The rows stay as they are.
constexpr const char* kStep3 = R"sql(
DROP INDEX IF EXISTS downloads_by_file;
DROP INDEX IF EXISTS calls_by_run;
DROP INDEX IF EXISTS new_users_by_day;
PRAGMA user_version = 3;
)sql";

constexpr std::array<const char*, 3> kSteps = {kStep1, kStep2, kStep3};

// Every index the steps leave, each written as its step wrote it.
constexpr const char* kDropIndexes = R"sql(
DROP INDEX runs_by_date;
DROP INDEX calls_by_date;
DROP INDEX calls_by_number;
DROP INDEX uploads_by_day;
DROP INDEX downloads_by_day;
DROP INDEX counters_by_day;
DROP INDEX top_totals_by_count;
)sql";

constexpr const char* kMakeIndexes = R"sql(
CREATE INDEX runs_by_date ON runs (run_date);
CREATE INDEX calls_by_date ON calls (call_date, user_name);
CREATE INDEX calls_by_number ON calls (caller_number);
CREATE INDEX uploads_by_day ON uploads (day, call_id);
CREATE INDEX downloads_by_day ON downloads (day, file_name, call_id);
CREATE INDEX counters_by_day ON counters (day, name, value);
CREATE INDEX top_totals_by_count ON top_totals (list, period, count DESC, name);
)sql";

}  // namespace

std::span<const char* const> schemaSteps() { return kSteps; }

int64_t currentSchemaVersion() { return static_cast<int64_t>(kSteps.size()); }

const char* dropSchemaIndexes() { return kDropIndexes; }

const char* makeSchemaIndexes() { return kMakeIndexes; }

}  // namespace kestrel
