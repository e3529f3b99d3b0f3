/*
 * Runs SQL through SQLite and gathers the outcome of its calls in one place. A connection opens
 * the file and prepares statements; values are bound, rows are stepped through, and the statement
 * is reset for its next run. noteFailure keeps the first error, after which prepare gives a
 * statement without a handle and step returns false, until clearFailure or a new open. Each
 * statement points back at its connection object, which must stay where it is while statements are
 * in use.
 */
#include "history/sqlite.h"

#include <sqlite3.h>

#include <utility>

namespace kestrel {

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

// The source is left with a null handle, so its destructor finalises nothing and the statement is
// finalised once.
SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : connection_(other.connection_),
      statement_(std::exchange(other.statement_, nullptr)),
      boundViews_(other.boundViews_) {}

// After a failed prepare the handle is null and the reason already kept, so a chain of binds can
// run on and be checked at the end.
SqliteStatement& SqliteStatement::bind(int index, int64_t value) {
  if (statement_ != nullptr) connection_->noteFailure(sqlite3_bind_int64(statement_, index, value));
  return *this;
}

SqliteStatement& SqliteStatement::bindBytes(int index, std::string_view bytes) {
  // A zero length blob with a null pointer would bind NULL: bind "" instead.
  if (statement_ != nullptr)
    connection_->noteFailure(sqlite3_bind_blob64(
        statement_, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_TRANSIENT));
  return *this;
}

SqliteStatement& SqliteStatement::bindText(int index, std::string_view text) {
  if (statement_ != nullptr)
    connection_->noteFailure(sqlite3_bind_text64(statement_, index, text.data(), text.size(),
                                                 SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

SqliteStatement& SqliteStatement::bindBytesView(int index, std::string_view bytes) {
  // SQLITE_STATIC leaves only the caller's pointer in the statement; the flag tells reset to drop
  // it.
  boundViews_ = true;
  if (statement_ != nullptr)
    connection_->noteFailure(sqlite3_bind_blob64(
        statement_, index, bytes.empty() ? "" : bytes.data(), bytes.size(), SQLITE_STATIC));
  return *this;
}

SqliteStatement& SqliteStatement::bindTextView(int index, std::string_view text) {
  boundViews_ = true;
  if (statement_ != nullptr)
    connection_->noteFailure(sqlite3_bind_text64(statement_, index, text.data(), text.size(),
                                                 SQLITE_STATIC, SQLITE_UTF8));
  return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index) {
  if (statement_ != nullptr) connection_->noteFailure(sqlite3_bind_null(statement_, index));
  return *this;
}

bool SqliteStatement::step() {
  // A failed bind, or a failure of another statement on this connection, stops this one too, so
  // the rest of a transaction changes nothing.
  if (statement_ == nullptr || connection_->failed()) return false;
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW) return true;
  if (code != SQLITE_DONE) connection_->noteFailure(code);
  return false;
}

bool SqliteStatement::run() {
  // step gives false for a plain end and for a failure alike, so the connection is asked instead.
  // An older failure makes this false too.
  step();
  reset();
  return !connection_->failed();
}

void SqliteStatement::reset() {
  // The step's own failure was kept already; reset repeats it.
  if (statement_ != nullptr) sqlite3_reset(statement_);
  // sqlite3_reset keeps the bindings, and a kept view could point at bytes already freed. Clearing
  // drops copied values and integers too, so each must be bound again.
  if (statement_ != nullptr && boundViews_) sqlite3_clear_bindings(statement_);
  boundViews_ = false;
}

int64_t SqliteStatement::integer(int column) const {
  return sqlite3_column_int64(statement_, column);
}

std::string SqliteStatement::bytes(int column) const {
  const void* data = sqlite3_column_blob(statement_, column);
  const int size = sqlite3_column_bytes(statement_, column);
  if (data == nullptr || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

bool SqliteStatement::isNull(int column) const {
  return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

SqliteConnection::~SqliteConnection() { close(); }

// Statements already prepared keep pointing at the source object, so move a connection before
// preparing any.
SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      errorCode_(other.errorCode_),
      errorText_(std::move(other.errorText_)) {}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
  if (this != &other) {
    close();
    db_ = std::exchange(other.db_, nullptr);
    errorCode_ = other.errorCode_;
    errorText_ = std::move(other.errorText_);
  }
  return *this;
}

void SqliteConnection::close() {
  // Statements are finalised by their owners before the connection ends;
  // sqlite3_close_v2 waits for any that are not.
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

bool SqliteConnection::open(const std::string& path, Access access, int busyTimeoutMs) {
  close();
  clearFailure();
  int flags = SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_NOMUTEX;
  if (access == Access::kReadOnly) flags |= SQLITE_OPEN_READONLY;
  if (access == Access::kReadWrite) flags |= SQLITE_OPEN_READWRITE;
  if (access == Access::kReadWriteCreate) flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) {
    // SQLite can hand back a handle even when opening fails: the message is read from it before
    // close releases it.
    noteFailure(code);
    close();
    return false;
  }
  sqlite3_extended_result_codes(db_, 0);
  sqlite3_busy_timeout(db_, busyTimeoutMs);
  return true;
}

bool SqliteConnection::isReadOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

SqliteStatement SqliteConnection::prepareLiteral(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (!failed()) noteFailure(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr));
  return SqliteStatement(*this, statement);
}

bool SqliteConnection::executeLiteral(const char* sql) {
  if (!failed()) noteFailure(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
  return !failed();
}

int64_t SqliteConnection::changes() const { return sqlite3_changes64(db_); }

int64_t SqliteConnection::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

void SqliteConnection::clearFailure() {
  errorCode_ = 0;
  errorText_.clear();
}

void SqliteConnection::noteFailure(int code) {
  if (code == SQLITE_OK || errorCode_ != 0) return;
  // The low byte is the primary code: an extended 266 (0x10a) becomes 10, SQLITE_IOERR.
  errorCode_ = code & 0xff;
  // The connection's own message says more than the code's ("database is
  // locked", "file is not a database"); without a connection, the code's.
  const char* text = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  errorText_ = text != nullptr ? text : sqlite3_errstr(code);
}

}  // namespace kestrel
