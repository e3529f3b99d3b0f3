/*
 * Reads the configuration file into a Configuration, one value per line, and supplies the line
 * labels for messages. Reading stops after sixteen lines or at the file's end, and linesInFile
 * records how far it came. Changing "none" to "NONE" is a separate step, which the caller takes
 * after reading.
 */
#include "board/config.h"

#include "board/line_reader.h"
#include "platform/files.h"

namespace kestrel {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Kept in the order of ConfigLine, since the label is found by line number less one: kUserFile is
// 14 and takes entry 13, "user file".
constexpr std::string_view kLineLabels[kConfigurationLines] = {
    "BBS name",
    "caller log",
    "uploads bulletin, ANSI",
    "uploads bulletin, plain",
    "new users bulletin, ANSI",
    "new users bulletin, plain",
    "statistics bulletin, ANSI",
    "statistics bulletin, plain",
    "downloads bulletin, ANSI",
    "downloads bulletin, plain",
    "net-mail log",
    "net-mail bulletin, ANSI",
    "net-mail bulletin, plain",
    "user file",
    "last ten callers bulletin, ANSI",
    "last ten callers bulletin, plain",
};

}  // namespace

std::string_view configLineLabel(ConfigLine line) {
  return kLineLabels[static_cast<size_t>(lineNumber(line) - 1)];
}

Result<Configuration> readConfigurationFile(const std::string& path, size_t firstLineLimit) {
  Result<std::unique_ptr<ByteSource>> opened = openInputFile(path);
  if (!opened.isOk()) return opened.status();
  ByteSource& source = **opened;
  Configuration out;
  // The limit is that of the longest line; line 1 is cut shorter below.
  DosLineReader reader(source, kConfigurationValueLimit + 1, LongLines::kCut);
  for (size_t i = 0; i < kConfigurationLines; ++i) {
    std::string_view text;
    if (!reader.next(text)) break;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    // The mark goes before the cut below, so its three bytes do not count towards firstLineLimit.
    if (i == 0 && text.starts_with(kByteOrderMark)) {
      text.remove_prefix(kByteOrderMark.size());
      out.byteOrderMark = true;
    }
    out.linesInFile = i + 1;
    const size_t limit = i == 0 ? firstLineLimit : kConfigurationValueLimit;
    out.line[i] = std::string(text.substr(0, limit));
  }
  // The loop also ends when a read fails, so this is asked before the lines taken so far are given
  // out.
  if (reader.failed()) return Status::readFailure(path, source.failureReason());
  return out;
}

void applyLowerCaseNone(Configuration& configuration) {
  for (int n = lineNumber(ConfigLine::kCallerLog); n <= lineNumber(ConfigLine::kNetMailPlain);
       ++n) {
    std::string& value = configuration.value(static_cast<ConfigLine>(n));
    if (value == "none") value = "NONE";
  }
}

}  // namespace kestrel
