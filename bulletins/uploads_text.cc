/*
 * Holds the lines of the uploads bulletin in both forms and fills them with values from the caller
 * log. Header and summary contain box glyphs and are converted by cp437 on each call, while the
 * row templates are parsed once at start and then reused. The parts are independent of each other;
 * putting them in order is left to the caller.
 */
#include "bulletins/uploads_text.h"

#include "bulletins/bulletin_fields.h"
#include "text/cp437.h"

namespace kestrel {
namespace {

// Each part's lines, ANSI form and plain form, as the bulletin holds them.
struct FormLines {
  // Both forms must hold the same fields in the same order, since one list of values fills either.
  std::string_view ansi;
  std::string_view plain;
  std::string_view of(BulletinForm form) const {
    return form == BulletinForm::kAnsi ? ansi : plain;
  }
};

// clang-format off
constexpr FormLines kHeader = {
    "\x1b[0;1;32m╒════════════╤═══════════════════════════════════════════╤═══════════════════╕\n"
    "│  \x1b[33mFILENAME  \x1b[32m│\x1b[13C\x1b[31m FILE DESCRIPTION\x1b[12C\x1b[32m │\x1b[5C\x1b[33mUSER NAME\x1b[5C\x1b[32m│\n"
    "╘════════════╧═══════════════════════════════════════════╧═══════════════════╛\x1b[0m\n",

    "╒════════════╤═══════════════════════════════════════════╤═══════════════════╕\n"
    "│  FILENAME  │              FILE DESCRIPTION             │     USER NAME     │\n"
    "╘════════════╧═══════════════════════════════════════════╧═══════════════════╛\n",
};

// The columns and the blanks between them come to 12 + 2 + 42 + 2 + 21 = 79. The ANSI row ends
// with a reset, so no colour runs on into what follows.
constexpr FormLines kRow = {
    "\x1b[33m%12s  \x1b[31m%-42s  \x1b[33m%-21s\x1b[0m\n",
    "%12s  %-42s  %-21s\n",
};

// The left box is 32 columns wide and its fixed text takes 16, so the border lines up when each
// date has 8 characters.
constexpr FormLines kSummary = {
    "\x1b[0;1;32m╒════════════════════════════════╤═══════════════════════════════════════════╕\n"
    "│  \x1b[31mUPLOADS %s to %s  \x1b[32m│ \x1b[31mNUMBER OF FILES UPLOADED -- %13d \x1b[32m│\n"
    "╘════════════════════════════════╧═══════════════════════════════════════════╛\x1b[0m\n",

    "╒════════════════════════════════╤═══════════════════════════════════════════╕\n"
    "│  UPLOADS %s to %s  │ NUMBER OF FILES UPLOADED -- %13d │\n"
    "╘════════════════════════════════╧═══════════════════════════════════════════╛\n",
};
// clang-format on

// Taken apart while the program starts: a row is made for every upload.
const FieldsLiteral kAnsiRow(kRow.ansi);
// Both rows are ASCII only and need no cp437. Being built at program start, they must not be used
// from another source file's static initialiser, which may run earlier.
const FieldsLiteral kPlainRow(kRow.plain);

}  // namespace

std::string uploadsHeader(BulletinForm form) { return cp437(kHeader.of(form)); }

// Goes through appendUploadRow, so the two ways of making a row cannot differ.
std::string uploadRow(BulletinForm form, std::string_view fileName, std::string_view description,
                      std::string_view userName) {
  std::string row;
  appendUploadRow(row, form, fileName, description, userName);
  return row;
}

// Both operands are lvalues of one type, so the choice yields a reference and no parsed row is
// copied.
void appendUploadRow(std::string& out, BulletinForm form, std::string_view fileName,
                     std::string_view description, std::string_view userName) {
  (form == BulletinForm::kAnsi ? kAnsiRow : kPlainRow)
      .appendTo(out, {fileName, description, userName});
}

std::string uploadsSummary(BulletinForm form, std::string_view startDate, std::string_view endDate,
                           int32_t filesUploaded) {
  // The template is converted before the values go in; a byte such as \x82 in a date is already
  // code page 437 and must not be read as UTF-8.
  return fillFields(cp437(kSummary.of(form)), {startDate, endDate, filesUploaded});
}

}  // namespace kestrel
