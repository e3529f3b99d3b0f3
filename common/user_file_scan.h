// What kesrecnt and kesfresh share around their scan of the user file:
// opening the configured files, the date pairs of the user records, the
// progress figure, and finishing a written file.
#ifndef KESTREL_COMMON_USER_FILE_SCAN_H_
#define KESTREL_COMMON_USER_FILE_SCAN_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/byte_source.h"
#include "common/console.h"
#include "common/files.h"

namespace kestrel {

// The file that a configuration line names, opened read-only (the user
// file) or created as a DOS text file (a bulletin); nullptr on failure.
std::unique_ptr<ByteSource> openConfiguredInput(const std::string& configuredPath);
std::unique_ptr<OutputFile> createConfiguredOutput(const std::string& configuredPath);

// The two-character pair of a date or time at position (1 = the first
// character) read as a decimal number. A text that ends inside the pair
// gives what is there ("1" reads 1); a missing pair reads 0.
int32_t datePairValue(std::string_view text, size_t position);

// count as "%ld" writes it, in buffer. Cheap enough for every record of
// a million-user file.
std::string_view countText(int32_t count, char (&buffer)[16]);

// Closes file. When it could not be written in full, shows the write
// failure with shownPath and returns false.
bool finishOutput(Console& console, OutputFile& file, std::string_view shownPath);

}  // namespace kestrel

#endif
