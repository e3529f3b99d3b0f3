#include "common/user_file_scan.h"

#include <charconv>

#include "common/decimal.h"
#include "common/dos_path.h"
#include "common/open_failure.h"

namespace kestrel {

std::unique_ptr<ByteSource> openConfiguredInput(const std::string& configuredPath) {
  return openInputFile(resolveConfiguredPath(configuredPath));
}

std::unique_ptr<OutputFile> createConfiguredOutput(const std::string& configuredPath) {
  return OutputFile::create(resolveConfiguredPath(configuredPath), OutputFile::Mode::kText);
}

int32_t datePairValue(std::string_view text, size_t position) {
  const size_t start = position - 1;
  if (start >= text.size()) return 0;
  return decimalValue(text.substr(start, 2));
}

std::string_view countText(int32_t count, char (&buffer)[16]) {
  // to_chars gives the bytes of "%ld" for any 32-bit value, without the
  // cost of a format string on every record.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, count);
  return {buffer, static_cast<size_t>(result.ptr - buffer)};
}

bool finishOutput(Console& console, OutputFile& file, std::string_view shownPath) {
  if (file.close()) return true;
  showWriteFailure(console, shownPath);
  return false;
}

}  // namespace kestrel
