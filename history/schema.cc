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

constexpr std::array<const char*, 1> kSteps = {kStep1};

}  // namespace

std::span<const char* const> schemaSteps() { return kSteps; }

int64_t currentSchemaVersion() { return static_cast<int64_t>(kSteps.size()); }

}  // namespace kestrel
