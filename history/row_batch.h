// Rows of one table added sixteen at a time: one run of a statement of
// sixteen rows in place of sixteen runs of a statement of one (on a
// 10 MiB log, half the instructions of adding the totals), and SQLite
// keeps its place in the table from one row to the next.
#ifndef KESTREL_HISTORY_ROW_BATCH_H_
#define KESTREL_HISTORY_ROW_BATCH_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "history/sqlite.h"

// VALUES of sixteen rows in an SQL literal, each row as the literal row.
#define KESTREL_SIXTEEN_ROWS(row)                                                             \
  row "," row "," row "," row "," row "," row "," row "," row "," row "," row "," row "," row \
      "," row "," row "," row "," row

namespace kestrel {

class RowBatch {
 public:
  static constexpr size_t kRows = 16;

  // one: the statement that adds a row; sixteen: the same for kRows rows
  // (the same columns, one after another), as INSERT OR FAIL: a
  // statement of many rows that may stop half-way otherwise keeps a
  // journal of its own, a page written for every page it changes (on a
  // night, a million writes), to undo its own rows; on any failure the
  // run's whole transaction is undone anyway. The rows held at the end are
  // added by addHeld, one by one; a batch ended without it drops them.
  RowBatch(SqliteStatement one, SqliteStatement sixteen, int columns);
  RowBatch(const RowBatch&) = delete;
  RowBatch& operator=(const RowBatch&) = delete;

  // A row's values, column by column, copied; then endRow.
  RowBatch& integer(int64_t value);
  RowBatch& text(std::string_view text);
  RowBatch& bytes(std::string_view bytes);
  RowBatch& null();
  void endRow();
  // Adds the rows held, one by one.
  void addHeld();

 private:
  struct Value {
    enum class Kind { kInteger, kText, kBytes, kNull } kind = Kind::kNull;
    int64_t integer = 0;
    std::string bytes;
  };
  Value& next();
  void bindRow(SqliteStatement& statement, size_t row, int firstParameter);

  SqliteStatement one_;
  SqliteStatement sixteen_;
  size_t columns_;
  std::vector<Value> values_;  // kRows rows of columns_ values
  size_t held_ = 0;            // values given, of whole rows and the one begun
};

}  // namespace kestrel

#endif
