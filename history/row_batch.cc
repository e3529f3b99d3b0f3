/*
 * Collects the values of rows in one flat array and binds them to the sixteen-row statement when
 * the array is full, or to the one-row statement at the end. Each row must give exactly as many
 * values as the table has columns and then call endRow, which is where a full array is noticed and
 * emptied.
 */
#include "history/row_batch.h"

#include <utility>

namespace kestrel {

RowBatch::RowBatch(SqliteStatement one, SqliteStatement sixteen, int columns)
    : one_(std::move(one)),
      sixteen_(std::move(sixteen)),
      columns_(static_cast<size_t>(columns)),
      values_(kRows * columns_) {}

RowBatch::Value& RowBatch::next() { return values_[held_++]; }

RowBatch& RowBatch::integer(int64_t value) {
  Value& v = next();
  v.kind = Value::Kind::kInteger;
  v.integer = value;
  return *this;
}

RowBatch& RowBatch::text(std::string_view text) {
  Value& v = next();
  v.kind = Value::Kind::kText;
  v.bytes.assign(text);
  return *this;
}

RowBatch& RowBatch::bytes(std::string_view bytes) {
  Value& v = next();
  v.kind = Value::Kind::kBytes;
  v.bytes.assign(bytes);
  return *this;
}

RowBatch& RowBatch::null() {
  next().kind = Value::Kind::kNull;
  return *this;
}

void RowBatch::bindRow(SqliteStatement& statement, size_t row, int firstParameter) {
  for (size_t column = 0; column < columns_; ++column) {
    // kind decides which field is read, since a reused slot still holds the other field of an
    // earlier row.
    const Value& v = values_[row * columns_ + column];
    const int parameter = firstParameter + static_cast<int>(column);
    switch (v.kind) {
      case Value::Kind::kInteger:
        statement.bind(parameter, v.integer);
        break;
      case Value::Kind::kText:
        statement.bindTextView(parameter, v.bytes);
        break;
      case Value::Kind::kBytes:
        statement.bindBytesView(parameter, v.bytes);
        break;
      case Value::Kind::kNull:
        statement.bindNull(parameter);
        break;
    }
  }
}

void RowBatch::endRow() {
  // With 7 columns the array has 112 values: after 15 rows held_ is 105 and nothing runs; after
  // the 16th it is 112, and the row at index 2 is bound from parameter 15.
  if (held_ < values_.size()) return;
  for (size_t row = 0; row < kRows; ++row)
    bindRow(sixteen_, row, 1 + static_cast<int>(row * columns_));
  sixteen_.run();
  held_ = 0;
}

void RowBatch::addHeld() {
  for (size_t row = 0; row < held_ / columns_; ++row) {
    bindRow(one_, row, 1);
    one_.run();
  }
  held_ = 0;
}

}  // namespace kestrel
