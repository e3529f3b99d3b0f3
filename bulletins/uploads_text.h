// The uploads bulletin: a header, one row per upload in log order and a
// summary box with the period and the number of files uploaded. Each
// part comes in an ANSI form and a plain form; "\n" is an end of line
// (the text file writes it as CR LF).
#ifndef KESTREL_BULLETINS_UPLOADS_TEXT_H_
#define KESTREL_BULLETINS_UPLOADS_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "bulletins/bulletin_form.h"

namespace kestrel {

// The three header lines.
std::string uploadsHeader(BulletinForm form);

// One upload: the file name right-aligned in 12 columns, the description
// left-aligned in 42, the user name in 21; a wider value is written whole
// (the caller cuts them to 13, 43 and 22 characters). All three are
// caller text.
std::string uploadRow(BulletinForm form, std::string_view fileName, std::string_view description,
                      std::string_view userName);
// The same row appended to out.
void appendUploadRow(std::string& out, BulletinForm form, std::string_view fileName,
                     std::string_view description, std::string_view userName);

// The three summary lines with the period (dates from the caller log)
// and the count.
std::string uploadsSummary(BulletinForm form, std::string_view startDate, std::string_view endDate,
                           int32_t filesUploaded);

}  // namespace kestrel

#endif
