/*
 * Turns the record of written bulletin forms into checksummed text and back, and tests whether a
 * recorded file is unchanged. Reading goes from readBulletinRecord through parseBulletinRecord to
 * parseFormLine, and one bad line rejects the whole record. A caller then looks up its form with
 * findWrittenForm and passes the entry to isStillAsWritten. Doubt at either stage ends in an empty
 * record or false, which costs a rewrite and not a stale bulletin.
 */
#include "kestrel/bulletin_record.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "board/state_files.h"
#include "kestrel/checksum.h"
#include "kestrel/stream_checksum.h"
#include "text/text_format.h"

namespace kestrel {
namespace {

constexpr std::string_view kFirstLine = "KESBUL1\n";
constexpr std::string_view kFormWord = "form ";
constexpr std::string_view kCheckWord = "check ";
constexpr size_t kRecordLimit = 1 << 16;
constexpr size_t kReadBuffer = 1 << 20;

std::string_view formWord(BulletinForm form) {
  return form == BulletinForm::kAnsi ? "ansi" : "plain";
}

// Padded with zeros to 16 digits, so 255 becomes 00000000000000ff.
std::string hex(uint64_t value) {
  return formatText("%016llx", static_cast<unsigned long long>(value));
}

// The order of the words must match parseFormLine. The path comes last because it may hold blanks
// itself.
std::string formLine(const WrittenForm& written) {
  const FileStamp& s = written.stamp;
  return std::string(kFormWord) + std::string(formWord(written.form)) + " " + hex(written.inputs) +
         formatText(" %llu %llu %llu %lld %lld ", static_cast<unsigned long long>(s.device),
                    static_cast<unsigned long long>(s.inode),
                    static_cast<unsigned long long>(s.size),
                    static_cast<long long>(s.modifiedSeconds),
                    static_cast<long long>(s.modifiedNanoseconds)) +
         hex(written.checksum) + " " + written.path + "\n";
}

// The next blank-ended word of line, taken off it.
std::string_view takeWord(std::string_view& line) {
  // Two blanks in a row give an empty word, which the callers' checks refuse.
  const size_t end = line.find(' ');
  if (end == std::string_view::npos) {
    const std::string_view word = line;
    line = {};
    return word;
  }
  const std::string_view word = line.substr(0, end);
  line.remove_prefix(end + 1);
  return word;
}

// A number of the given base that fills word; none otherwise.
template <class Number>
std::optional<Number> numberIn(std::string_view word, int base) {
  // An empty word would otherwise convert to 0 with end at the text's end, and pass. Twenty
  // characters hold the largest unsigned value, 18446744073709551615, and the smallest signed one,
  // -9223372036854775808.
  if (word.empty() || word.size() > 20) return std::nullopt;
  const std::string text(word);
  char* end = nullptr;
  // The conversions set errno on overflow but do not clear it on success, so an older error would
  // look like theirs.
  errno = 0;
  const bool negative = text[0] == '-';
  const Number value = negative ? static_cast<Number>(std::strtoll(text.c_str(), &end, base))
                                : static_cast<Number>(std::strtoull(text.c_str(), &end, base));
  // Stopping early means other characters follow the digits, as in "12x".
  if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
  return value;
}

std::optional<WrittenForm> parseFormLine(std::string_view line) {
  WrittenForm written;
  const std::string_view form = takeWord(line);
  if (form != "ansi" && form != "plain") return std::nullopt;
  written.form = form == "ansi" ? BulletinForm::kAnsi : BulletinForm::kPlain;
  // Each word is taken in a statement of its own because takeWord shortens line; as arguments of
  // one call they could be taken in any order.
  const auto inputs = numberIn<uint64_t>(takeWord(line), 16);
  const auto device = numberIn<uint64_t>(takeWord(line), 10);
  const auto inode = numberIn<uint64_t>(takeWord(line), 10);
  const auto size = numberIn<uint64_t>(takeWord(line), 10);
  const auto seconds = numberIn<int64_t>(takeWord(line), 10);
  const auto nanoseconds = numberIn<int64_t>(takeWord(line), 10);
  const auto checksum = numberIn<uint64_t>(takeWord(line), 16);
  // What is left of line after the seven numbers is the path, which must not be empty.
  if (!inputs || !device || !inode || !size || !seconds || !nanoseconds || !checksum ||
      line.empty())
    return std::nullopt;
  written.inputs = *inputs;
  written.stamp = {*device, *inode, *size, *seconds, *nanoseconds};
  written.checksum = *checksum;
  written.path = std::string(line);
  return written;
}

std::optional<uint64_t> checksumOfFile(const std::string& path) {
  Result<std::unique_ptr<ByteSource>> opened = openInputFile(path);
  if (!opened.isOk()) return std::nullopt;
  std::string buffer(kReadBuffer, '\0');
  StreamChecksum sum;
  for (;;) {
    const size_t got = (*opened)->read(buffer.data(), buffer.size());
    // Tested before the count, since a failed read that returned 0 bytes would pass for the end of
    // the file.
    if ((*opened)->failed()) return std::nullopt;
    if (got == 0) return sum.value();
    sum.add(std::string_view(buffer.data(), got));
  }
}

}  // namespace

std::string encodeBulletinRecord(const BulletinRecord& record) {
  std::string text(kFirstLine);
  for (const WrittenForm& written : record) text += formLine(written);
  // The checksum covers the first line and the form lines with their line ends, but not the word
  // "check ". An empty record is still valid text of two lines.
  return text + std::string(kCheckWord) + hex(checksum(text)) + "\n";
}

std::optional<BulletinRecord> parseBulletinRecord(std::string_view text) {
  if (!text.starts_with(kFirstLine) || !text.ends_with("\n")) return std::nullopt;
  // Searched from the end because a path may contain "check " too; the match must also begin a
  // line.
  const size_t checkAt = text.rfind(kCheckWord);
  if (checkAt == std::string_view::npos || (checkAt > 0 && text[checkAt - 1] != '\n'))
    return std::nullopt;
  const std::string_view body = text.substr(0, checkAt);
  const std::string_view checkText = text.substr(checkAt + kCheckWord.size());
  // The text is known to end in a line end, so there is a last character to cut off.
  const auto check = numberIn<uint64_t>(checkText.substr(0, checkText.size() - 1), 16);
  if (!check || *check != checksum(body)) return std::nullopt;
  BulletinRecord record;
  std::string_view lines = body.substr(kFirstLine.size());
  while (!lines.empty()) {
    // A line end is always found: body ends just before the check line, so its own last character
    // is one.
    const size_t end = lines.find('\n');
    std::string_view line = lines.substr(0, end);
    lines.remove_prefix(end + 1);
    if (!line.starts_with(kFormWord)) return std::nullopt;
    line.remove_prefix(kFormWord.size());
    std::optional<WrittenForm> written = parseFormLine(line);
    if (!written) return std::nullopt;
    record.push_back(std::move(*written));
  }
  return record;
}

BulletinRecord readBulletinRecord() {
  Result<std::unique_ptr<ByteSource>> opened = openInputFile(kBulletinRecordFile);
  if (!opened.isOk()) return {};
  // One byte more than the limit is asked for, so that a file of 65537 bytes or more is told from
  // one of exactly 65536.
  std::string text(kRecordLimit + 1, '\0');
  const size_t got = (*opened)->readAt(0, text.data(), text.size());
  if ((*opened)->failed() || got > kRecordLimit) return {};
  text.resize(got);
  return parseBulletinRecord(text).value_or(BulletinRecord{});
}

const WrittenForm* findWrittenForm(const BulletinRecord& record, BulletinForm form,
                                   const std::string& path) {
  // The pointer returned leads into record and holds only while that vector lives unchanged.
  for (const WrittenForm& written : record) {
    if (written.form == form && written.path == path) return &written;
  }
  return nullptr;
}

bool isStillAsWritten(const WrittenForm& written) {
  // The stamp goes first because it spares reading the whole file when it already differs.
  if (fileStampAt(written.path) != written.stamp) return false;
  // A file that cannot be read gives no checksum, which equals no number, so the answer is false.
  return checksumOfFile(written.path) == written.checksum;
}

}  // namespace kestrel
