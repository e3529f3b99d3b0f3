// The uploads bulletin's rows kept between runs, so that a night over the
// same log grown writes only its new rows into them: for each form of the
// bulletin that is on, a file that only grows ("kestrel.ura" ANSI,
// "kestrel.urp" plain), holding every row so far as the bulletin holds it
// on disk (CR LF line ends), in log order.
//
// The pass state records how long each file's valid part is and its
// checksum (RowsMark), and is committed with them (tally_commit.h):
//   - a night that takes up the state checks the valid part, copies it
//     into the bulletin and appends its own rows after it, cutting away
//     first what a run stopped before its commit had appended; its new
//     state names the new length. The rows are flushed to disk before the
//     state is staged, so a stop anywhere leaves the old state (whose
//     part is untouched) or the new one (whose part is whole);
//   - a pass over the whole log writes each file anew under its waiting
//     name ("kestrel.ura.new"), which the commit puts in place with the
//     state; until then the old file and state stay as they were.
// A file that is missing, shorter than its mark or whose valid part has
// another checksum is a doubt: the pass then reads the whole log. The
// rows are taken as they stand, so a change of what a row holds
// (uploads_text.h) must come with a new version word of the pass state.
#ifndef KESTREL_KESTREL_UPLOADS_ROWS_H_
#define KESTREL_KESTREL_UPLOADS_ROWS_H_

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "bulletins/bulletin_form.h"
#include "kestrel/pass_state.h"
#include "kestrel/stream_checksum.h"
#include "platform/byte_source.h"
#include "platform/files.h"
#include "platform/result.h"
#include "platform/status.h"

namespace kestrel {

// The place of a form in PassState::rows and the like.
size_t rowsIndex(BulletinForm form);
// The kept and the waiting rows file of a form.
const char* rowsFileOf(BulletinForm form);
const char* pendingRowsFileOf(BulletinForm form);

// A form's kept rows whose valid part holds what its mark says: the file,
// open, and the checksum of that part, to be carried on by the rows
// appended after it.
struct StoredRows {
  std::unique_ptr<ByteSource> file;
  uint64_t length = 0;
  StreamChecksum checksum;
};
// None when the file is missing, unreadable, shorter than the mark or of
// another checksum there.
std::optional<StoredRows> openStoredRows(BulletinForm form, const RowsMark& mark);

// The rows file of one form as a pass writes it.
class RowsWriter {
 public:
  // A new file under the form's waiting name, put there by commit().
  static Result<std::unique_ptr<RowsWriter>> fresh(BulletinForm form);
  // The kept file, written on after the valid part of stored.
  static Result<std::unique_ptr<RowsWriter>> extend(BulletinForm form, const StoredRows& stored);
  RowsWriter(BulletinForm form, std::unique_ptr<OutputFile> file, StreamChecksum checksum,
             bool fresh);
  // One row's text ("\n" line ends), written as the bulletin writes it.
  void add(std::string_view row);
  // The file's valid part so far.
  RowsMark mark() const;
  // Flushes the rows to disk (and puts a new file under its waiting
  // name). A failure is the write failure of the file written.
  Status commit();

 private:
  // Writes the rows held in bytes_, which checksum_ then takes in.
  void writeOut();

  BulletinForm form_;
  std::unique_ptr<OutputFile> file_;
  StreamChecksum checksum_;  // of the rows written out
  bool fresh_;
  std::string bytes_;
};

// What a run keeps of its pass: the state and the rows files it names.
struct KeptPassState {
  PassState state;
  std::array<std::unique_ptr<RowsWriter>, 2> rows;
};

// Removes the rows files that the pass state in place does not keep (all
// of them when it keeps none).
void removeRowsNotKept();
// Removes the waiting rows files.
void discardPendingRows();

}  // namespace kestrel

#endif
