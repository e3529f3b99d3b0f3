// A small owner of SQLite's C API: one connection and its prepared
// statements, each closed by its destructor. SQL is only ever a literal
// of the program (prepare takes a string literal); every value from
// outside is bound to a parameter. The first failure of any step is kept
// in the connection, so that a transaction of many statements is checked
// once, at its end.
#ifndef KESTREL_HISTORY_SQLITE_H_
#define KESTREL_HISTORY_SQLITE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kestrel {

class SqliteConnection;

class SqliteStatement {
 public:
  SqliteStatement(SqliteConnection& connection, sqlite3_stmt* statement)
      : connection_(&connection), statement_(statement) {}
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  SqliteStatement& operator=(SqliteStatement&&) = delete;

  // Parameters count from 1, as in SQLite. Texts are bound as the bytes
  // they are (a blob), so code page 437 names are stored unchanged.
  SqliteStatement& bind(int index, int64_t value);
  SqliteStatement& bindBytes(int index, std::string_view bytes);
  SqliteStatement& bindText(int index, std::string_view text);
  SqliteStatement& bindNull(int index);
  // As bindBytes and bindText, without a copy: bytes must stay as they
  // are until the statement next runs or is reset, which then forgets
  // every parameter (a parameter left unbound is NULL).
  SqliteStatement& bindBytesView(int index, std::string_view bytes);
  SqliteStatement& bindTextView(int index, std::string_view text);

  // True while a row is there to read; false at the end and after a
  // failure (which the connection keeps).
  bool step();
  // Runs a statement that gives no rows; true when it succeeded.
  bool run();
  // Makes the statement ready to run again with new parameters.
  void reset();

  int64_t integer(int column) const;
  // A column's bytes, text or blob alike (empty for NULL).
  std::string bytes(int column) const;
  bool isNull(int column) const;

 private:
  SqliteConnection* connection_;
  sqlite3_stmt* statement_;
  bool boundViews_ = false;
};

class SqliteConnection {
 public:
  enum class Access { kReadOnly, kReadWrite, kReadWriteCreate };

  SqliteConnection() = default;
  ~SqliteConnection();
  SqliteConnection(SqliteConnection&& other) noexcept;
  SqliteConnection& operator=(SqliteConnection&& other) noexcept;
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  // Opens path; a symbolic link at path is never followed (the caller
  // has decided which file to open). failed() tells whether it worked.
  bool open(const std::string& path, Access access, int busyTimeoutMs);
  bool isOpen() const { return db_ != nullptr; }
  // The file was opened for reading only: asked so, or not writable.
  bool isReadOnly() const;

  // A statement from a literal of the program.
  template <size_t N>
  SqliteStatement prepare(const char (&sql)[N]) {
    return prepareLiteral(sql);
  }
  // Runs one or more statements of a literal that take no parameters.
  template <size_t N>
  bool execute(const char (&sql)[N]) {
    return executeLiteral(sql);
  }
  // The schema steps are literals of the program too, kept in a table.
  bool executeSchemaStep(const char* sql) { return executeLiteral(sql); }

  int64_t changes() const;
  int64_t lastInsertId() const;

  // The first failure since open or clearFailure: SQLite's primary result
  // code and its text. 0 while none happened.
  bool failed() const { return errorCode_ != 0; }
  int errorCode() const { return errorCode_; }
  const std::string& errorText() const { return errorText_; }
  void clearFailure();

  // Kept by the statements: the first failure wins.
  void noteFailure(int code);

 private:
  SqliteStatement prepareLiteral(const char* sql);
  bool executeLiteral(const char* sql);
  void close();

  sqlite3* db_ = nullptr;
  int errorCode_ = 0;
  std::string errorText_;
};

}  // namespace kestrel

#endif
