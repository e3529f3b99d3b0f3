/*
 * Carries a bulletin's rows from one run to the next, one file per form. A kept file is read once
 * to compare its head with the mark, and the checksum from that reading passes to the writer that
 * extends it, so the old rows are not read again for the new mark. Added rows gather in a buffer
 * that goes to checksum and file in the same blocks. commit() must come last, as it writes out
 * what is still buffered.
 */
#include "kestrel/uploads_rows.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/state_files.h"
#include "text/line_ends.h"

namespace kestrel {
namespace {

constexpr size_t kReadBlock = 1 << 20;
// Rows are written out a block at a time.
constexpr size_t kWriteBlock = 1 << 16;

// The checksum of the first length bytes of file, read in a stream; none
// when a read failed or the file ended first.
std::optional<StreamChecksum> checksumOfHead(ByteSource& file, uint64_t length) {
  StreamChecksum checksum;
  std::string block(static_cast<size_t>(std::min<uint64_t>(length, kReadBlock)), '\0');
  // The checksum's size is also the next offset to read, so a short read is carried on from where
  // it stopped. A length of 2.5 MiB with full reads takes three blocks: 1 MiB, 1 MiB and 0.5 MiB.
  while (checksum.size() < length) {
    const size_t want =
        static_cast<size_t>(std::min<uint64_t>(length - checksum.size(), kReadBlock));
    const size_t got = file.readAt(checksum.size(), block.data(), want);
    if (got == 0) return std::nullopt;
    checksum.add(std::string_view(block).substr(0, got));
  }
  return checksum;
}

}  // namespace

size_t rowsIndex(BulletinForm form) { return form == BulletinForm::kAnsi ? 0 : 1; }

const char* rowsFileOf(BulletinForm form) {
  return form == BulletinForm::kAnsi ? kAnsiRowsFile : kPlainRowsFile;
}

const char* pendingRowsFileOf(BulletinForm form) {
  return form == BulletinForm::kAnsi ? kPendingAnsiRowsFile : kPendingPlainRowsFile;
}

std::optional<StoredRows> openStoredRows(BulletinForm form, const RowsMark& mark) {
  if (!mark.kept) return std::nullopt;
  Result<std::unique_ptr<ByteSource>> opened = openInputFile(rowsFileOf(form));
  // A longer file passes: the bytes beyond the mark are neither read here nor counted in the
  // length handed on.
  if (!opened.isOk() || (*opened)->size() < mark.length) return std::nullopt;
  std::optional<StreamChecksum> checksum = checksumOfHead(**opened, mark.length);
  if (!checksum || checksum->value() != mark.checksum) return std::nullopt;
  return StoredRows{std::move(*opened), mark.length, *checksum};
}

Result<std::unique_ptr<RowsWriter>> RowsWriter::fresh(BulletinForm form) {
  Result<std::unique_ptr<OutputFile>> file =
      OutputFile::replace(pendingRowsFileOf(form), OutputFile::Mode::kBinary);
  if (!file.isOk()) return file.status();
  return std::make_unique<RowsWriter>(form, std::move(*file), StreamChecksum(), true);
}

Result<std::unique_ptr<RowsWriter>> RowsWriter::extend(BulletinForm form,
                                                       const StoredRows& stored) {
  // Writing goes on at the checked length, not at the file's present end; the checksum passed on
  // below covers exactly those bytes.
  Result<std::unique_ptr<OutputFile>> file = OutputFile::extend(rowsFileOf(form), stored.length);
  if (!file.isOk()) return file.status();
  return std::make_unique<RowsWriter>(form, std::move(*file), stored.checksum, false);
}

RowsWriter::RowsWriter(BulletinForm form, std::unique_ptr<OutputFile> file, StreamChecksum checksum,
                       bool fresh)
    : form_(form), file_(std::move(file)), checksum_(checksum), fresh_(fresh) {}

void RowsWriter::add(std::string_view row) {
  appendWithCrLf(bytes_, row);
  // Tested after the append, so a row is never split between blocks and a block can exceed 65536
  // bytes.
  if (bytes_.size() >= kWriteBlock) writeOut();
}

void RowsWriter::writeOut() {
  // The checksum takes a block in one piece, not each row.
  checksum_.add(bytes_);
  file_->write(bytes_);
  bytes_.clear();
}

RowsMark RowsWriter::mark() const {
  // Works on a copy: rows still buffered count in the mark, yet checksum_ does not take them twice
  // when writeOut() reaches them.
  StreamChecksum whole = checksum_;
  whole.add(bytes_);
  return {true, whole.size(), whole.value()};
}

Status RowsWriter::commit() {
  writeOut();
  const bool done = fresh_ ? file_->commit() : file_->sync() && file_->close();
  if (done) return Status::ok();
  return Status::writeFailure(fresh_ ? pendingRowsFileOf(form_) : rowsFileOf(form_),
                              file_->failureReason());
}

// Goes by the state on disk, so a new state must be in place before this is called, or the files
// only it keeps would be removed.
void removeRowsNotKept() {
  const std::optional<PassState> state = readStoredPassState(kPassStateFile);
  for (const BulletinForm form : kBulletinForms) {
    if (!state || !state->rows[rowsIndex(form)].kept) removeFile(rowsFileOf(form));
  }
}

void discardPendingRows() {
  for (const BulletinForm form : kBulletinForms) removeFile(pendingRowsFileOf(form));
}

}  // namespace kestrel
