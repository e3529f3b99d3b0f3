// The record "kestrel.bul" of the downloads bulletin's files as the run
// that wrote them left them, kept with the tally (committed with it,
// tally_commit.h): for each form, the file it was put in, a checksum of
// what it was made from, the file's stamp and a checksum of its bytes.
//
// A later run whose form would be made from the same things leaves the
// file as it is, when it is still the bytes that run wrote, where it put
// them: the same file (device and inode), size, time of last change and
// checksum. A file touched, replaced, removed or changed in any byte is
// written again; so is every form when the record is missing or damaged.
//
// Layout: "KESBUL1", then a line for each form written,
//   form <ansi|plain> <inputs> <device> <inode> <size> <seconds> <nanoseconds> <checksum> <path>
// (the checksums in hexadecimal, the path to the line end), then a last
// line "check <hex>" with the checksum of all before it.
#ifndef KESTREL_KESTREL_BULLETIN_RECORD_H_
#define KESTREL_KESTREL_BULLETIN_RECORD_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bulletins/bulletin_form.h"
#include "platform/files.h"

namespace kestrel {

struct WrittenForm {
  BulletinForm form = BulletinForm::kAnsi;
  std::string path;     // the final name the run opened
  uint64_t inputs = 0;  // the checksum of what the form was made from
  FileStamp stamp;
  uint64_t checksum = 0;  // of the file's bytes (StreamChecksum)
  bool operator==(const WrittenForm&) const = default;
};
using BulletinRecord = std::vector<WrittenForm>;

std::string encodeBulletinRecord(const BulletinRecord& record);
// None when the text is not a whole record of this layout.
std::optional<BulletinRecord> parseBulletinRecord(std::string_view text);
// The record kept in "kestrel.bul"; empty when there is none, or one that
// cannot be read or is damaged (every form is then written).
BulletinRecord readBulletinRecord();

// The record's entry for form in the file at path, or null.
const WrittenForm* findWrittenForm(const BulletinRecord& record, BulletinForm form,
                                   const std::string& path);
// The file at written.path is still the one written, byte for byte: the
// same stamp, and its bytes read now give the same checksum.
bool isStillAsWritten(const WrittenForm& written);

}  // namespace kestrel

#endif
